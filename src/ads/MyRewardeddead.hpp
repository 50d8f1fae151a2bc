#pragma once
// The revive offer of the crash screen: a rewarded advertisement watched to
// its end takes the wrecked car and its camera rig away, sets time back to
// normal and brings up the objects that put the player back on the road.
// Its buttons go with the car, so it serves once per level run.
#include <string>

#include "platform/ads.hpp"
#include "platform/registry.hpp"
#include "ads/rewarded_listener.hpp"

namespace zd {

class MyRewardeddead : public Component {
 public:
  SceneObject on;
  SceneObject off;
  SceneObject sucses;
  SceneObject eroor;
  SceneObject drvcar;
  SceneObject gizmozgarage;
  SceneObject drvcamera;
  SceneObject deadnot;

  static void describe(TypeBuilder<MyRewardeddead>& t);

  void on_create() override;
  void on_start() override;
  void on_destroy() override;

  void Show();

 private:
  template <class C>
  friend AdListenerRef rewarded::listen(C&, const std::string&, const std::string&);
  void OnError(const AdError& error);
  void OnRewardedLoaded(const std::string& placement_id);
  void OnRewardedClosed(const AdReward& reward);

  AdListenerRef listener;
  bool _AdExit = false;
  std::string _AppID;
  std::string _AdID;
};

}  // namespace zd
