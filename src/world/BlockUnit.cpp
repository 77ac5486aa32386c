#include "world/BlockUnit.h"

#include "platform/Rendering.h"

void BlockUnit::OnCreate() {
    mat = &Owner().Get<MeshRenderer>()->GetMaterial();
}

void BlockUnit::SetColor(bool isType1) {
    if (isType1) {
        mat->SetColor("_TopColor", top1);
        mat->SetColor("_FrontColor", front1);
        mat->SetColor("_LeftColor", left1);
    } else {
        mat->SetColor("_TopColor", top2);
        mat->SetColor("_FrontColor", front2);
        mat->SetColor("_LeftColor", left2);
    }
}
