/*
 * Start gives the line its fixed look and two points; each Update then copies both objects'
 * positions in, skipping the frame if anything is missing.
 */
#include "puzzle/DrawLine.h"

#include "engine/core/GameObject.h"

void DrawLine::Start() {
  _line = GetComponent<engine::LineRenderer>();
  if (!_line) return;
  _line->StartWidth(0.2f);
  _line->EndWidth(0.2f);
  _line->StartColor(engine::Color::White());
  _line->EndColor(engine::Color::White());
  _line->PositionCount(2);
}

void DrawLine::Update() {
  if (!_line || !sRegion1 || !sRegion2) return;
  _line->SetPosition(0, sRegion1->GetTransform().Position());
  _line->SetPosition(1, sRegion2->GetTransform().Position());
}
