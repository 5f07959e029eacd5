#include "puzzle/GameView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/CustomGlobalTextScriptUI.h"

void GameView::SetSwapCount(int count) {
  // The label's own text script holds the words, so a language switch keeps the count.
  if (auto* label = sSwapCountText ? sSwapCountText->GetComponent<CustomGlobalTextScriptUI>() : nullptr)
    label->SetData(count);
}

void GameView::ShowNotice(int textId) {
  if (!sNoticeText) return;
  constexpr float kNoticeSeconds = 4.0f;
  engine::GameObject& notice = sNoticeText->GetGameObject();
  if (auto* label = notice.GetComponent<GlobalTextScriptUI>()) label->TextID = textId;
  notice.SetActive(true);
  if (auto* label = notice.GetComponent<GlobalTextScriptUI>()) label->OnSetText();
  CancelInvoke();
  Invoke([&notice] { notice.SetActive(false); }, kNoticeSeconds);
}

void GameView::SetScore(int score) {
  if (sScoreText) sScoreText->Content(std::to_string(score));
}

void GameView::OnClickPrevButton() { GetGameObject().SetActive(false); }
