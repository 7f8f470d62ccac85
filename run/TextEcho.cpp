// Copies the source label's text when it differs.
#include "run/TextEcho.h"

#include "engine/ui/Text.h"

namespace groove {

void TextEcho::Describe(Schema<TextEcho>& s) {
  s.Field("source", &TextEcho::source).Field("label", &TextEcho::label);
}

void TextEcho::OnEnable() {
  Update();
}

void TextEcho::Update() {
  if (source && label && label->text != source->text) label->text = source->text;
}

GROOVE_COMPONENT(TextEcho)

}  // namespace groove
