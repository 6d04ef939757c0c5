#pragma once
#include <array>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace game {

// Fits a camera's view angle to the screen's shape, so that a layout made for a base screen
// (1280 × 1920 by default) keeps showing on taller or wider ones.
class CameraSizeUpdater : public engine::Component {
public:
    // Which side of the base screen is kept in view.
    enum class BaseType { Both, Width, Height };

    engine::ComponentHandle<engine::Camera> _camera;
    BaseType _baseType = BaseType::Both;
    float _baseWidth = 1280;
    float _baseHeight = 1920;
    float _pixelPerUnit = 100;
    bool _isAlwaysUpdate = false;
    bool _StartScripte = false;
    float _currentAspect = 0;

    // Records the screen's aspect; fits the camera only if the script was authored as started.
    void onCreate() override { updateView(); }
    // Arms the script and fits the camera once for the screen it starts on.
    void start() override;
    void update() override;

    // The vertical view angle in degrees for a screen of aspect height ÷ width.
    static float viewAngle(BaseType baseType, float baseWidth, float baseHeight, float pixelPerUnit, float aspect);

private:
    void updateView();
};

}  // namespace game

template <>
struct engine::EnumNames<game::CameraSizeUpdater::BaseType> {
    static constexpr std::array names{"Both", "Width", "Height"};
};
