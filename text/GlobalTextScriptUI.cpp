#include "text/GlobalTextScriptUI.h"

#include "engine/ui/Text.h"
#include "text/LangManager.h"

void GlobalTextScriptUI::Start() {
  GlobalTextScript::Start();
  // Through the override, so a number given by SetData before the first
  // frame is not written over by the bare format.
  if (Label() && TextID >= 0) OnSetTextLabel();
}

void GlobalTextScriptUI::OnSetTextLabel() {
  if (Label()) m_Label->Content(LangManager::GetString(TextID));
}

engine::Text* GlobalTextScriptUI::Label() {
  if (!m_Label) m_Label = GetComponent<engine::Text>();
  return m_Label;
}
