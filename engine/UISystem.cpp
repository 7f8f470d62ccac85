// Placeholder until the UI lands.
#include "engine/UISystem.h"

namespace groove {
void UISystem::ProcessInput(Scene&, const Input&) {}
void UISystem::Layout(Scene&, int, int) {}
void UISystem::AppendDrawList(Scene&, DrawList&) {}
}  // namespace groove
