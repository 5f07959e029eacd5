/*
 * Writes the label's text with the number from SetData in place of {0}; a language change fills it
 * in again from m_data1.
 */
#include "text/CustomGlobalTextScriptUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "text/LangManager.h"

void CustomGlobalTextScriptUI::SetData(int32_t data) {
  m_case = 1;
  m_data1 = data;
  OnSetTextLabel();
}

void CustomGlobalTextScriptUI::OnSetTextLabel() {
  if (!Label()) return;
  std::string format = LangManager::GetString(TextID);
  m_Label->Content(m_case == 1 ? LangManager::FillIn(std::move(format), std::to_string(m_data1)) : format);
}
