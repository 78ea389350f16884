// A small action asset for the engine tests: two maps, value actions with and without the
// initial-state check, a hold button, and a button with two bindings in two groups.
#pragma once

#include <memory>
#include <string_view>

#include "engine/input/action_asset.h"

namespace inputtest {

constexpr std::string_view testDefinition = R"json({
  "name": "Test",
  "maps": [
    { "name": "Play", "id": "11111111-aaaa-4bbb-8ccc-000000000001",
      "actions": [
        { "name": "Stick", "type": "Value", "id": "22222222-aaaa-4bbb-8ccc-000000000002",
          "expectedControlType": "Vector2", "initialStateCheck": true },
        { "name": "Lazy", "type": "Value", "expectedControlType": "Vector2" },
        { "name": "Hold", "type": "Button", "expectedControlType": "Button" },
        { "name": "Jump", "type": "Button" }
      ],
      "bindings": [
        { "path": "<Gamepad>/leftStick", "action": "Stick" },
        { "path": "<Gamepad>/leftStick", "action": "Lazy" },
        { "path": "<Keyboard>/f", "action": "Hold", "interactions": "Hold" },
        { "path": "<Keyboard>/space", "action": "Jump", "groups": "Keys" },
        { "path": "<Gamepad>/a", "action": "Jump", "groups": "Pad" }
      ] },
    { "name": "Menu",
      "actions": [ { "name": "Back", "type": "Button" } ],
      "bindings": [ { "path": "<Keyboard>/escape", "action": "Back" } ] }
  ]
})json";

inline std::unique_ptr<engine::input::ActionAsset> makeTestAsset() {
  return engine::input::ActionAsset::fromJson(testDefinition);
}

}  // namespace inputtest
