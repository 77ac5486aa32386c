/*
 * Reset and SetActive both just switch the owner object on or off.
 */
#include "screens/BackGroundScript.h"

void BackGroundScript::Reset(bool isActive) {
    Owner().SetActive(isActive);
}

void BackGroundScript::SetActive(bool isActive) {
    Owner().SetActive(isActive);
}
