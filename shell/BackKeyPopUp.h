// A pop-up whose back key does more than close it (the grid sizes' cancel
// also leaves the game screen): the screen controller asks it to step back
// instead of closing it, as it closes every other pop-up.
#pragma once

class BackKeyPopUp {
 public:
  // Closes the pop-up as its cancel button does.
  virtual void OnBackKey() = 0;

 protected:
  ~BackKeyPopUp() = default;
};
