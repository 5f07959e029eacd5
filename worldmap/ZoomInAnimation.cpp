/*
 * Shows one mark and hides the other, swapping them at the finish; a null mark is skipped.
 */
#include "worldmap/ZoomInAnimation.h"

#include "engine/core/GameObject.h"

void ZoomInAnimation::ZoomInAnimationStart() {
  if (zoomin) zoomin->SetActive(true);
  if (zoomout) zoomout->SetActive(false);
}

void ZoomInAnimation::ZoomInAnimationFinished() {
  if (zoomin) zoomin->SetActive(false);
  if (zoomout) zoomout->SetActive(true);
}
