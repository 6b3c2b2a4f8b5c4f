/*
 * Supplies the neutral answers of the base class, so a derived class overrides only the queries it
 * has an answer for.
 */
#include "core/CQVRObject.h"

Tarvex::editor::ui::CppUIElement2* CQVRObject::AsUIElement() { return nullptr; }

CMRect CQVRObject::GetRect(CQVRBaseApp_Edit&, const CMPoint&) { return CMRect(); }

CMRect CQVRObject::GetRectAt(CQVRBaseApp_Edit&, const CMPoint&) { return CMRect(); }

bool CQVRObject::IsClickable() { return false; }

void CQVRObject::PositionPlatformControl(CQVRBaseApp_Edit&) { }

std::string CQVRObject::GetHintText(int) { return std::string(); }
