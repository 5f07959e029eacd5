#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// As many elements as a screen and its pop-ups hold: enough to find the way back.
constexpr size_t kHistory = 32;

// The ring: a dark band outside a bright one, so it shows on any photograph.
const Color kRingOuter{0.05f, 0.05f, 0.1f, 0.9f};
const Color kRingInner{1, 0.82f, 0.1f, 1};

bool Pressable(const GameObject& object) {
  if (const Button* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled())
    return button->Interactable();
  // A press or click wired in the scene (a "tap to continue" pop-up).
  if (const PointerEvents* events = object.GetComponent<PointerEvents>();
      events && events->IsActiveAndEnabled() && (events->down || events->click))
    return true;
  const Focusable* mark = object.GetComponent<Focusable>();
  return mark && mark->IsActiveAndEnabled();
}

bool Within(const GameObject* object, const GameObject& ancestor) {
  for (; object; object = object->Parent())
    if (object == &ancestor) return true;
  return false;
}

// Rows from the top, each left to right: a box joins a row while its top is
// above the middle of the row's first box.
void ReadingOrder(std::vector<FocusRing::Stop>& stops) {
  std::stable_sort(stops.begin(), stops.end(),
                   [](const FocusRing::Stop& a, const FocusRing::Stop& b) { return a.screen.y < b.screen.y; });
  for (size_t row = 0; row < stops.size();) {
    size_t end = row + 1;
    const float middle = stops[row].screen.Center().y;
    while (end < stops.size() && stops[end].screen.y < middle) ++end;
    std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(row), stops.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const FocusRing::Stop& a, const FocusRing::Stop& b) { return a.screen.x < b.screen.x; });
    row = end;
  }
}

const char* Letter(KeyCode key) {
  switch (key) {
    case KeyCode::H: return "H";
    case KeyCode::U: return "U";
    case KeyCode::G: return "G";
    case KeyCode::C: return "C";
    case KeyCode::P: return "P";
    default: return "";
  }
}

}  // namespace

std::vector<FocusRing::Stop> FocusRing::Stops() const {
  std::vector<Stop> stops;
  std::vector<Canvas*> canvases;
  Canvas::CollectRoots(scene_, canvases);
  const Rect screen{0, 0, camera_.ScreenSize().x, camera_.ScreenSize().y};
  for (Canvas* canvas : canvases) {
    canvas->Walk([&](const Canvas::Node& node) {
      if (!node.rect || node.object.IsDestroying() || !Pressable(node.object)) return;
      Vec2 corners[4];
      node.rect->CornersThrough(node.toScreen, corners);
      // The part a finger could reach: on the screen and inside the clip (a
      // marker half past the map's edge still takes taps on its other half).
      const Rect whole = RectTransform::BoundsOf(corners);
      Rect box = Rect::Intersect(whole, screen);
      if (node.clipped) box = Rect::Intersect(box, node.clip);
      if (box.Empty()) {
        // Scrolled out of its list: a stop still, while the list itself is
        // reachable; focusing it scrolls it into view.
        auto* list = node.clipped ? node.object.GetComponentInParent<ScrollRect>() : nullptr;
        if (!list || !list->IsActiveAndEnabled() || Rect::Intersect(node.clip, screen).Empty()) return;
        std::vector<RaycastResult> hits = events_.RaycastAll(Rect::Intersect(node.clip, screen).Center());
        if (!hits.empty() && Within(hits.front().gameObject, list->GetGameObject()))
          stops.push_back({&node.object, whole, list});
        return;
      }
      std::vector<RaycastResult> hits = events_.RaycastAll(box.Center());
      if (!hits.empty() && Within(hits.front().gameObject, node.object)) stops.push_back({&node.object, box});
    });
  }
  ReadingOrder(stops);
  return stops;
}

void FocusRing::OfferWorld(std::optional<Rect> cursor) { offer_ = World{cursor}; }

bool FocusRing::Visible() const { return input_.KeyboardInUse() && RingRect().has_value(); }

std::optional<Rect> FocusRing::RingRect() const {
  if (onWorld_) {
    const std::optional<World>& world = CurrentWorld();
    if (world && world->cursor) return world->cursor;
    return std::nullopt;
  }
  GameObject* object = focused_.Get();
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  const RectTransform* rect = object->GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const Rect screen{0, 0, camera_.ScreenSize().x, camera_.ScreenSize().y};
  const Rect shown = Rect::Intersect(rect->ScreenRect(), screen);
  if (shown.Empty()) return std::nullopt;
  return shown;
}

void FocusRing::Process() {
  world_ = offer_;
  offer_.reset();
  // While the ring shows it follows the stops every frame, so that it is
  // back where it was as soon as a pop-up closes.
  if (!input_.KeyboardInUse()) return;
  const std::vector<Stop> stops = Stops();
  Settle(stops);
  if (input_.Keys().empty()) return;
  const bool worldKeys = world_.has_value();
  const bool worldStop = worldKeys && world_->cursor.has_value();

  for (const KeyPress& press : std::vector<KeyPress>(input_.Keys())) {
    switch (press.key) {
      case KeyCode::Tab: Move(stops, press.shift ? -1 : 1); break;
      case KeyCode::Up:
      case KeyCode::Down:
      case KeyCode::Left:
      case KeyCode::Right:
        // The world's own arrows move its cursor, and the ring goes with them.
        if (worldKeys) {
          if (worldStop) onWorld_ = true;
        } else {
          Move(stops, press.key == KeyCode::Down || press.key == KeyCode::Right ? 1 : -1);
        }
        break;
      case KeyCode::Enter:
      case KeyCode::Space: Press(stops); break;
      default: break;
    }
  }
  for (KeyCode key : {KeyCode::Tab, KeyCode::Enter, KeyCode::Space}) input_.TakeKey(key);
  if (!worldKeys)
    for (KeyCode key : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right}) input_.TakeKey(key);
  PressHotKeys(stops);
}

void FocusRing::Settle(const std::vector<Stop>& stops) {
  const bool worldStop = world_ && world_->cursor;
  if (onWorld_ && !worldStop) onWorld_ = false;
  if (onWorld_) return;
  auto isStop = [&](const GameObject* object) {
    return object && std::any_of(stops.begin(), stops.end(), [&](const Stop& s) { return s.object == object; });
  };
  if (isStop(focused_.Get())) return;
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (isStop(it->Get())) {
      focused_ = *it;
      return;
    }
  }
  // Nothing to go back to: the world's cursor, or the first Tab takes the first stop.
  focused_.Reset();
  onWorld_ = worldStop;
}

void FocusRing::Move(const std::vector<Stop>& stops, int step) {
  // The world's cursor, when there is one, is stop number 0.
  const int offset = world_ && world_->cursor ? 1 : 0;
  const int count = static_cast<int>(stops.size()) + offset;
  if (count == 0) return;
  int at = -1;
  if (onWorld_) {
    at = 0;
  } else {
    for (size_t i = 0; i < stops.size(); ++i)
      if (stops[i].object == focused_.Get()) at = static_cast<int>(i) + offset;
  }
  int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
  onWorld_ = offset == 1 && next == 0;
  if (onWorld_) return;
  const Stop& stop = stops[static_cast<size_t>(next - offset)];
  FocusOn(stop.object);
  if (stop.hiddenIn) stop.hiddenIn->Reveal(stop.screen);
}

void FocusRing::FocusOn(GameObject* object) {
  focused_ = object;
  onWorld_ = false;
  std::erase_if(history_, [&](const ObjectRef<GameObject>& o) { return !o || o.Get() == object; });
  history_.emplace_back(object);
  if (history_.size() > kHistory) history_.erase(history_.begin());
}

void FocusRing::Press(const std::vector<Stop>& stops) {
  if (onWorld_) {
    if (world_ && world_->cursor) input_.InjectKeyTap(world_->cursor->Center());
    return;
  }
  // Nothing focused yet: the first press shows where the ring is, and
  // presses nothing the player has not seen it on.
  if (!focused_ && !stops.empty()) {
    FocusOn(stops.front().object);
    return;
  }
  for (const Stop& stop : stops) {
    if (stop.object != focused_.Get()) continue;
    if (stop.hiddenIn) {
      // Out of sight, a tap would land on something else: it comes into view first.
      stop.hiddenIn->Reveal(stop.screen);
    } else {
      input_.InjectKeyTap(stop.screen.Center());
    }
  }
}

void FocusRing::PressHotKeys(const std::vector<Stop>& stops) {
  for (const Stop& stop : stops) {
    const Button* button = stop.object->GetComponent<Button>();
    if (button && button->HotKey() && !stop.hiddenIn && input_.TakeKey(*button->HotKey()))
      input_.InjectKeyTap(stop.screen.Center());
  }
}

void FocusRing::Draw(RenderBackend& backend) {
  if (!input_.KeyboardInUse()) return;
  const Vec2 screen = camera_.ScreenSize();
  const float width = std::max(4.0f, std::round(std::min(screen.x, screen.y) / 120));
  if (std::optional<Rect> ring = RingRect()) {
    auto band = [&](Rect r, float w, Color color) {
      for (Rect strip : {Rect{r.x - w, r.y - w, r.width + 2 * w, w}, Rect{r.x - w, r.y + r.height, r.width + 2 * w, w},
                         Rect{r.x - w, r.y, w, r.height}, Rect{r.x + r.width, r.y, w, r.height}}) {
        fill_.rect = strip;
        fill_.color = color;
        backend.Draw(fill_);
      }
    };
    band({ring->x - width, ring->y - width, ring->width + 2 * width, ring->height + 2 * width}, width, kRingOuter);
    band(*ring, width, kRingInner);
  }
  // Each hot key's letter on a dark tab at its button's top-left corner.
  for (const Stop& stop : Stops()) {
    const Button* button = stop.object->GetComponent<Button>();
    if (!button || !button->HotKey() || stop.hiddenIn) continue;
    const float side = std::max(18.0f, stop.screen.height * 0.34f);
    const Rect tab{stop.screen.x, stop.screen.y, side, side};
    fill_.rect = tab;
    fill_.color = kRingOuter;
    backend.Draw(fill_);
    text_.runs = {TextRun{Letter(*button->HotKey()), kRingInner, true}};
    text_.fontSize = side * 0.8f;
    text_.box = tab;
    backend.Draw(text_);
  }
}

}  // namespace engine
