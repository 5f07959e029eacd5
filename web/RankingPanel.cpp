#include "web/RankingPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "records/GameDefine.h"
#include "settings/BuildSettings.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"
#include "web/RealTimeRankManager.h"

void RankingPanel::Open() {
  GetGameObject().SetActive(true);
  Refresh();
}

void RankingPanel::Close() {
  ++_request;
  GetGameObject().SetActive(false);
}

void RankingPanel::Refresh() {
  int request = ++_request;
  ShowMessage(LangText::Loading);
  if (!RealTimeRankManager::HasInstance())
    RealTimeRankManager::Init(BuildSettings::RankGameCode, BuildSettings::RankGameKey);
  engine::ObjectRef<RankingPanel> self(this);
  auto current = [self, request] { return self && self->_request == request; };
  // The HTTP client has logged what went wrong; the player gets a friendly line.
  auto failed = [current, self](const std::string&) {
    if (current()) self->ShowMessage(LangText::RankingUnreachable);
  };
  auto fetch = [current, self, failed] {
    if (!current()) return;
    RealTimeRankManager::RequestGetTotalRank(
        [current, self] {
          if (current()) self->ShowRows();
        },
        failed);
  };
  // The player's row needs their score at the service: a join with it, or
  // the score sent again, comes before each look at the ranking.
  if (RealTimeRankManager::IsJoined()) {
    RealTimeRankManager::RequestPutTotalRank(GameDefine::TotalScore, fetch, failed);
  } else {
    RealTimeRankManager::RequestAutoJoinWithRank(GameDefine::TotalScore, fetch, failed);
  }
}

void RankingPanel::ShowRows() {
  const std::vector<RankerRecord>& records = RealTimeRankManager::GetRankList().DataList;
  if (records.empty()) {
    ShowMessage(LangText::RankingEmpty);
    return;
  }
  if (sMessage) sMessage->GetGameObject().SetActive(false);
  size_t shown = std::min(records.size(), sRows.size());
  for (size_t i = 0; i < sRows.size(); ++i) {
    sRows[i].objRoot->SetActive(i < shown);
    if (i < shown) FillRow(sRows[i], records[i]);
  }
  // Further down than the list reaches: the player's own row takes the last line.
  for (size_t i = shown; i < records.size(); ++i)
    if (records[i].isme && shown > 0) FillRow(sRows[shown - 1], records[i]);
}

void RankingPanel::FillRow(const Row& row, const RankerRecord& record) {
  row.sRank->Content(std::to_string(record.rank));
  // The player's own row reads "You" where the name stands: their name is
  // often none at all ("★★★"), which beside a score read like a rating.
  row.sName->Content(record.isme ? LangManager::GetString(LangText::RankingYou) : record.name);
  row.sScore->Content(FormatScore(record.score));
  for (engine::Text* text : {row.sRank, row.sName, row.sScore}) text->Bold(record.isme);
  if (row.sBackground) row.sBackground->Color(record.isme ? OwnRowColor : RowColor);
}

void RankingPanel::ShowMessage(int32_t textId) {
  for (const Row& row : sRows) row.objRoot->SetActive(false);
  if (!sMessage) return;
  sMessage->GetGameObject().SetActive(true);
  sMessage->TextID = textId;
  sMessage->OnSetText();
}

std::string RankingPanel::FormatScore(int64_t score) {
  std::string digits = std::to_string(score);
  if (score < 0) digits.erase(0, 1);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return score < 0 ? "-" + out : out;
}
