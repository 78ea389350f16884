// The settings object that the native host steers with command messages: the sales platform the
// build is published for, a sub-flag of that platform, and the eye-rest panel. It hands the
// platform to the advertising SDK on its first frame and again after every command message.
//
// The host addresses it by its scene object's name, "AutoAdSettings", and the operation
// Receiver (see CmdManager for the message format). The first one made is kept across scene
// loads and renames its object "AutoAdSettings"; a later one removes its own component at once
// (its object stays) and the first stays in charge.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/sales_platform.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class AutoAdSettings : public engine::Behaviour {
 public:
  // A switch carried in the scene data; nothing reads it.
  bool 模拟激励 = true;
  // 0 names no platform: the scene data sets it.
  engine::ads::SalesPlatform platform{0};
  // Set by "SetPlatform PLATFORM TRUTH"; stored and shown, read by nothing else.
  bool isRongYao = false;
  // The panel that "EyePanel" shows and hides.
  engine::Handle<engine::SceneObject> eyePanel;

  // An event without arguments: subscribers run in the order they were added; removing one
  // while it is raised is safe; what a subscriber throws is ignored.
  class RefreshEvent {
   public:
    int add(std::function<void()> handler);
    bool remove(int token);
    std::size_t size() const { return subscribers_.size(); }
    void raise();

   private:
    std::vector<std::pair<int, std::function<void()>>> subscribers_;
    int nextToken_ = 1;
  };
  // Raised after every command message; each settings object listens while it is enabled.
  static RefreshEvent OnRefresh;

  // The settings object in charge, or nullptr.
  static AutoAdSettings* Instance();

  engine::ads::SalesPlatform Platform() const { return platform; }
  void Platform(engine::ads::SalesPlatform p) { platform = p; }
  bool IsRongYao() const { return isRongYao; }
  void IsRongYao(bool on) { isRongYao = on; }
  // The panel's own active flag (false without a panel). Writing it without a panel throws
  // std::invalid_argument.
  bool EyePanelActive() const;
  void EyePanelActive(bool on);

  // A command message from the native host: its lines run in order; a part that does not parse
  // stops the message at its line. OnRefresh is raised after the last line run, and a failure
  // is then logged as an error.
  void Receiver(std::string msg);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onFirstFrame() override;

 private:
  friend struct AutoAdSettingsRegistration;
  // The SDK's current sales platform := platform.
  void Init();
  // Init, then the SDK's ad component initialises itself again; a failure of either is
  // swallowed, and the second runs even when the first failed.
  void RefreshOther();

  static engine::Handle<AutoAdSettings> instance;
  int refreshToken_ = 0;
};
