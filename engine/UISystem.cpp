// Placeholder until the UI lands.
#include "engine/UISystem.h"
#include "engine/UI.h"
namespace groove {
void UISystem::ProcessInput(Scene&, const Input&) {}
void UISystem::Layout(Scene&, int, int) {}
void UISystem::AppendDrawList(Scene&, DrawList&) {}
bool UISystem::ScreenRect(GameObject&, Vec2&, Vec2&) { return false; }
}  // namespace groove
