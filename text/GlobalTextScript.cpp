#include "text/GlobalTextScript.h"

#include "engine/core/Tracked.h"
#include "text/LangManager.h"

void GlobalTextScript::Start() {
  // Handlers are never taken off the list, so each holds a checked handle:
  // once this label is gone its handler does nothing.
  engine::ObjectRef<GlobalTextScript> self(this);
  LangManager::AddLangChangeEvent([self] {
    if (GlobalTextScript* label = self.Get()) label->OnSetText();
  });
  Enabled(false);
}

void GlobalTextScript::OnSetText() {
  if (TextID >= 0) OnSetTextLabel();
}
