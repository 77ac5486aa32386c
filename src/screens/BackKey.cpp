/*
 * Polls input each frame; a back press outside the Home state is ignored here.
 */
#include "screens/BackKey.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "world/MainState.h"

void BackKey::OnFrame() {
    if (Input::BackPressed() && MainState::GetState() == MainState::State::Home &&
        !Ui::PointerOverElement()) {
        App::Quit();
    }
}
