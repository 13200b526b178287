#pragma once
// A small UI scene harness: a runtime over the fake platform and an in-memory store with
// the UI system, and helpers to place canvas elements and to send pointer events.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/storage/PrefStore.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace slant::uitest {

constexpr float kFrame = 1.0f / 60.0f;
// The canvas centre.
constexpr Vec2 kCentre{540.0f, 960.0f};

// Handlers that count their calls; Fail throws.
class Handlers : public Component {
  SLANT_COMPONENT(Handlers)
 public:
  int a = 0, b = 0, failed = 0;
  void A() { ++a; }
  void B() { ++b; }
  void Fail() {
    ++failed;
    throw std::runtime_error("handler broke");
  }
};

// Records every pointer call it gets, in order.
class PointerLog : public Component, public PointerHandler {
  SLANT_COMPONENT(PointerLog)
 public:
  struct Call {
    char kind;  // 'D', 'G' (drag), 'U'
    Vec2 position;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  void OnPointerDown(const PointerEvent& e) override { calls.push_back({'D', e.position}); }
  void OnDrag(const PointerEvent& e) override { calls.push_back({'G', e.position}); }
  void OnPointerUp(const PointerEvent& e) override { calls.push_back({'U', e.position}); }
};

inline RectTransform& Place(Object& o, Vec2 anchoredPosition, Vec2 size, Anchor anchor = Anchor::Centre) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchor = anchor;
  rt.anchoredPosition = anchoredPosition;
  rt.sizeDelta = size;
  return rt;
}

// An element with an Image (a panel, a button face).
inline Object& Panel(Scene& s, std::string name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
  Object& o = s.CreateObject(std::move(name), parent);
  Place(o, pos, size);
  o.AddComponent<Image>();
  return o;
}

// An element with an Image and a Button bound to `method` of `h` under `handler`.
inline Button& MakeButton(Scene& s, std::string name, Vec2 pos, Vec2 size, Handlers& h, std::string handler,
                          void (Handlers::*method)(), Object* parent = nullptr) {
  Object& o = Panel(s, std::move(name), pos, size, parent);
  auto& b = o.AddComponent<Button>();
  b.Bind(h, std::move(handler), method);
  return b;
}

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    Time::Reset();
    ui = &rt.AddSystem<UISystem>();
  }

  // Builds a one-scene game from `build` and runs its first frame.
  void Boot(std::function<void(Scene&)> build) {
    rt.RegisterScene("UITest", [this, build](Scene& s) {
      Object& host = s.CreateObject("handlers");
      handlers = &host.AddComponent<Handlers>();
      build(s);
    });
    ASSERT_TRUE(rt.BootScene(0));
    rt.Frame(kFrame);
  }

  void Queue(PointerEvent::Kind kind, Vec2 p) { rt.input().QueuePointer({kind, p}); }
  void Down(Vec2 p) { Queue(PointerEvent::Kind::Down, p); }
  void Drag(Vec2 p) { Queue(PointerEvent::Kind::Drag, p); }
  void Up(Vec2 p) { Queue(PointerEvent::Kind::Up, p); }
  // Down and up at `p` in one frame, and runs it.
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
    rt.Frame(kFrame);
  }
  void Step() { rt.Frame(kFrame); }

  LogCapture log;
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};
  UISystem* ui = nullptr;
  Handlers* handlers = nullptr;  // built by Boot, on the object "handlers"
};

// The same, drawn: the UI's overlay over a software renderer of a small offscreen window,
// for tests of what it makes and keeps as it draws.
class OffscreenUIFixture : public UIFixture {
 protected:
  OffscreenUIFixture() {
    auto& render = rt.AddSystem<RenderSystem>(SdlRenderer::CreateOffscreen(270, 480));
    render.AddOverlayPass(ui->Overlay(rt));
    screen = static_cast<SdlRenderer*>(&render.renderer());
  }
  SdlRenderer* screen = nullptr;
};

}  // namespace slant::uitest
