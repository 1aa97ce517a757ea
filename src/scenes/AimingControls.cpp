/*
 * Assembles the playing controls around an existing cue controller, creating the objects in code
 * and wiring their components to each other by pointer. Build goes from the cue stick and aim
 * guide to the screen controls, then the camera rig, and last the table input that ties them
 * together. That order matters: the rig needs the finished camera pad, and the input components
 * need the power control and the camera that ApplyCameras has chosen. The small helpers above it
 * create anchored rectangles, pictures and guide lines, so that Build is mostly layout numbers and
 * links.
 */
#include "scenes/AimingControls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "foundation/uikit/MenuTouch.h"
#include "foundation/uikit/PullSlider.h"
#include "foundation/uikit/UICircleSlider.h"
#include "scenes/TableConfig.h"
#include "table/AimGuide.h"
#include "table/BallInHand.h"
#include "table/BallPivotController.h"
#include "table/Camera3DController.h"
#include "table/CueAimInput.h"
#include "table/CueController.h"
#include "table/CueFXPool.h"
#include "table/CueForce.h"
#include "table/CueLoader.h"
#include "table/CueRelay.h"
#include "table/CueStick.h"
#include "table/CueStickLift.h"

#include <memory>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace scenes {

namespace {

// Both anchors are the same point, so the size delta is the rectangle's full size and the position
// is its centre's offset from that point of the parent. Callers that want another pivot or a
// stretched rectangle change it afterwards.
ui::RectTransform* Rect(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto& rt = ui::RectTransform::Of(*go);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = Vec2(0.5f);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return &rt;
}

ui::Image* Picture(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const char* sprite, Color colour) {
    auto* image = Rect(name, parent, anchor, position, size)->gameObject().AddComponent<ui::Image>();
    // Without a sprite name the image keeps its default look and just takes the colour.
    if (sprite) image->SetSprite(sprite);
    image->color = colour;
    return image;
}

engine::LineRenderer* Line(const std::string& name, engine::Transform* parent, float width, Color colour) {
    GameObject* go = GameObject::Create(name, parent);
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = width;
    line->startColor = colour;
    // The line fades along its length: a start alpha of 0.9 ends at 0.54.
    line->endColor = Color(colour.r, colour.g, colour.b, colour.a * 0.6f);
    // Each line gets a material of its own, so changing one does not alter the others.
    line->sharedMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    return line;
}

// The yaw object turns round the table's up axis; the pitch object under it tilts the view. The
// camera keeps its pose under them.
void BuildCameraRig(CueController& cue, engine::Camera& camera, UICircleSlider* pad) {
    // The camera's existing angles are split between the two objects: heading to the yaw object,
    // pitch to the one under it. Roll is not carried over to either of them.
    const Vec3 euler = camera.transform().eulerAngles();
    // Euler angles may be reported from 0 to 360, while the pitch limits need a signed value: 350
    // becomes -10, and 30 stays 30.
    float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    GameObject* yaw = GameObject::Create("Camera3D");
    yaw->transform().SetRotation(engine::Rotation::Euler(0.0f, euler.y, 0.0f));
    GameObject* tilt = GameObject::Create("CameraPitch", &yaw->transform());
    tilt->transform().SetLocalRotation(engine::Rotation::Euler(pitch, 0.0f, 0.0f));
    camera.transform().SetParent(&tilt->transform(), true);
    auto* turn = yaw->AddComponent<Camera3DController>();
    turn->rotator = &tilt->transform();
    // The controller starts from the pitch the tilt object already has, so its stored angle and
    // the real one agree from the beginning.
    turn->rotation = pitch;
    // The limits are widened to take in the starting pitch. If the camera begins outside the
    // controller's default range, that pose still counts as allowed and holding to the limits does
    // not move it.
    turn->minAngle = std::min(turn->minAngle, pitch);
    turn->maxAngle = std::max(turn->maxAngle, pitch);
    // The pad's full deflection turns the view by this many degrees a second.
    turn->rotationSpeed = 60.0f;
    turn->cameraPad = pad;
    turn->cueController = &cue;
}

} // namespace

void AimingControls::Build(CueController& cue, engine::Camera& camera, engine::Camera* topCamera) {
    GameObject& cueObject = cue.gameObject();

    // The touch menu measures pointer movement through a flat camera of its own, which draws nothing.
    GameObject* guiCameraObject = GameObject::Create("GuiCamera");
    auto* guiCamera = guiCameraObject->AddComponent<engine::Camera>();
    guiCamera->orthographic = true;
    guiCamera->orthographicSize = 10.0f;
    // Limited to the GUI layer and set far below the table, this camera stays apart from the scene
    // that the two table cameras show.
    guiCamera->cullingMask = engine::Layers::Get().GetMask({"GUI"});
    guiCamera->clearFlags = engine::CameraClearFlags::Nothing;
    guiCamera->depth = 10.0f;
    guiCameraObject->transform().SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    GameObject* menuObject = GameObject::Create("Menu");
    auto* menu = menuObject->AddComponent<Rackline::CustomMenu::MenuTouch>();
    menu->guiCamera = guiCamera;

    // The cue and the guide.
    if (cue.cueRotation) {
        // Without a cueRotation there is no stick, lift, effects pool or loader; the rest of the
        // controls are still built.
        engine::GameObject* stick = CueStick::Build(cue.cueRotation, CueStick::LookFor("common", 0));
        // The placement puts the contact point a little inside the ball; the tip stops at its face.
        stick->transform().SetLocalPosition(Vec3(0.0f, 0.0f, -cue.ballRadius));
        // The drawn cushions and rails the stick must pass over (see TableLook).
        const TableConfig table = TableConfig::Shipped();
        auto* lift = stick->AddComponent<CueStickLift>();
        lift->cue = &cue;
        // The stick clears the cushion nose by 0.05, and the rail behind it is taken as 0.15
        // higher still, so railTop is the nose height plus 0.20.
        lift->noseTop = table.cushionNoseHeight + 0.05f;
        lift->railTop = lift->noseTop + 0.15f;
        lift->railSetBack = table.cushionDepth;
        lift->restElevation = CueStick::ELEVATION;
        // Parented to the stick, so the effects pool moves along with it.
        GameObject* fxObject = GameObject::Create("CueFXPool", &stick->transform());
        auto* pool = fxObject->AddComponent<CueFXPool>();
        pool->m_cueObject = &stick->transform();
        auto* loader = cueObject.AddComponent<CueLoader>();
        loader->cue = &cue;
        loader->cueStick = stick;
        loader->fxPool = pool;
        loader->cueAudioFX = stick->AddComponent<engine::AudioSource>();
        // Keeps the source silent until a sound is played on purpose.
        loader->cueAudioFX->playOnAwake = false;
    }
    // The first look is down the table at the rack.
    if (cue.cuePivot) cue.cuePivot->SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    // The ghost ball is a sphere of radius 0.5, so its drawn size comes from the collision
    // sphere's own scale. The renderer has to be added before the guide is wired below, which
    // looks it up on this same object.
    if (cue.collisionSphere) {
        auto ghostMaterial =
            std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(1.0f, 1.0f, 1.0f, 0.45f));
        cue.collisionSphere->gameObject().AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.5f, 24, 12),
                                                                             ghostMaterial);
    }
    GameObject* guideObject = GameObject::Create("AimGuide");
    auto* guide = guideObject->AddComponent<AimGuide>();
    guide->cue = &cue;
    const Color white(1.0f, 1.0f, 1.0f, 0.9f);
    guide->firstCollisionLine = Line("FirstCollisionLine", &guideObject->transform(), 0.07f, white);
    guide->secondCollisionLine = Line("SecondCollisionLine", &guideObject->transform(), 0.06f, white);
    guide->ballCollisionLine = Line("BallCollisionLine", &guideObject->transform(), 0.06f, white);
    guide->ballCollisionLineBase =
        Line("BallCollisionLineBase", &guideObject->transform(), 0.1f, Color(0.0f, 0.0f, 0.0f, 0.35f));
    // Remembers the base line's starting colour, black at 0.35 alpha, so the guide still has it
    // after the line itself has been recoloured.
    guide->BaseLineColor = guide->ballCollisionLineBase->startColor;
    // Finds the renderer added to the collision sphere above; with no collision sphere the guide's
    // ghostRenderer is left as it was.
    if (cue.collisionSphere) guide->ghostRenderer = cue.collisionSphere->gameObject().GetComponent<engine::Renderer>();

    // The screen controls.
    GameObject* canvasObject = GameObject::Create("AimingCanvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->referenceResolution = Vec2(1920.0f, 1080.0f);
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortOrder = 5;
    engine::Transform* root = &canvasObject->transform();

    // Power: pulled down from the top; the cue picture follows the pull.
    auto* track = Picture("CueForce", root, Vec2(1.0f, 0.5f), Vec2(-110.0f, -20.0f), Vec2(130.0f, 620.0f), "Rounded",
                          Color(0.05f, 0.07f, 0.09f, 0.55f));
    // The fill, the cue window and the pull hint all hang under the track, so moving the track
    // moves the whole power control.
    engine::Transform* trackT = &track->transform();
    auto* fillArea = Rect("FillArea", trackT, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // A margin of 14 on each side leaves 102 by 592 inside the 130 by 620 track. The cue window
    // below uses the same margins, so fill and cue picture share one area.
    fillArea->Stretch(14.0f, 14.0f, 14.0f, 14.0f);
    auto* fill = Picture("Fill", &fillArea->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f), "Rounded",
                         Color(0.95f, 0.45f, 0.15f, 0.75f));
    // The pictures on top of the track ignore touches, so that a press anywhere on it reaches the
    // slider component on the track itself.
    fill->raycastTarget = false;
    // The cue picture slides inside the track and is cut off at its ends, never over the table.
    auto* window = Rect("CueWindow", trackT, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    window->Stretch(14.0f, 14.0f, 14.0f, 14.0f);
    window->gameObject().AddComponent<ui::Mask>()->showMaskGraphic = false;
    auto* cuePicture = Picture("MovableCue", &window->transform(), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(26.0f, 560.0f),
                               "Rounded", Color(0.86f, 0.72f, 0.50f, 1.0f));
    cuePicture->raycastTarget = false;
    // Picture centres the pivot; moving it to the top edge hangs the cue from the top of the
    // window. At rest its 560 units leave 32 free at the bottom of the 592 high window, and
    // pulling slides it down under the mask.
    cuePicture->rectTransform().pivot = Vec2(0.5f, 1.0f);
    // The tip is 16 high and centred 8 above the cue picture's lower end, so it covers exactly the
    // last 16 units. As a child of the picture it follows the pull.
    auto* tipPicture = Picture("Tip", &cuePicture->transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 8.0f), Vec2(26.0f, 16.0f),
                               "White", Color(0.22f, 0.42f, 0.78f, 1.0f));
    tipPicture->raycastTarget = false;
    auto* hint = Picture("PullHint", trackT, Vec2(0.5f, 0.0f), Vec2(0.0f, -50.0f), Vec2(56.0f, 56.0f), "Arrow",
                         Color(1.0f, 1.0f, 1.0f, 0.8f));
    hint->raycastTarget = false;
    hint->transform().SetLocalRotation(engine::Rotation::Euler(0.0f, 0.0f, -90.0f));
    // Measured from where the press began: a tap on the track is no pull.
    auto* slider = track->gameObject().AddComponent<PullSlider>();
    // Pulling down raises the value, which matches the direction in which the cue picture moves.
    slider->direction = ui::Slider::Direction::TopToBottom;
    slider->fillRect = &fill->rectTransform();
    auto* force = canvasObject->AddComponent<CueForce>();
    force->newSlider = slider;
    force->cueController = &cue;
    force->movableCue = &cuePicture->rectTransform();
    // The hint object is handed over so that the power control can hide it during a drag.
    force->disableOnDrag = &hint->gameObject();

    // Spin: the thumb marks where the tip meets the cue ball's face.
    auto* face = Picture("Spin", root, Vec2(1.0f, 1.0f), Vec2(-130.0f, -130.0f), Vec2(190.0f, 190.0f), "Circle",
                         Color(0.96f, 0.96f, 0.94f, 0.95f));
    // The body has the same size as the face and is centred on it, so thumb positions measured in
    // the body line up with the drawn ball.
    auto* body = Rect("Body", &face->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(190.0f, 190.0f));
    auto* thumb = Picture("Thumb", &body->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(34.0f, 34.0f), "Circle",
                          Color(0.85f, 0.1f, 0.1f, 1.0f));
    // A press on the thumb falls through to the face, where the picker sits.
    thumb->raycastTarget = false;
    auto* picker = face->gameObject().AddComponent<UICircleSlider>();
    picker->SetBody(body);
    picker->SetThumb(&thumb->rectTransform());
    picker->SetNormalize(true);
    // Standing still on its own: the clamp measures from where it rested at start.
    GameObject* marker = GameObject::Create("BallPivot");
    auto* pivot = marker->AddComponent<BallPivotController>();
    // The marker takes its position from the picker and its reach from the cue's spinMarkerRadius,
    // so the screen control and the cue share one limit.
    pivot->m_circleSlider = picker;
    pivot->cueController = &cue;
    pivot->radius = cue.spinMarkerRadius;
    auto* relay = cueObject.AddComponent<CueRelay>();
    relay->cue = &cue;
    // The loader is on the cue only if a stick was built above, so the relay may be left without
    // one.
    relay->loader = cueObject.GetComponent<CueLoader>();
    relay->spinMarker = pivot;

    // Camera: a joystick that springs back.
    auto* ring = Picture("CameraPad", root, Vec2(0.0f, 0.0f), Vec2(150.0f, 150.0f), Vec2(200.0f, 200.0f), "Ring",
                         Color(1.0f, 1.0f, 1.0f, 0.6f));
    auto* padBody = Rect("Body", &ring->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 200.0f));
    auto* knob = Picture("Knob", &padBody->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(70.0f, 70.0f), "Circle",
                         Color(1.0f, 1.0f, 1.0f, 0.75f));
    knob->raycastTarget = false;
    auto* pad = ring->gameObject().AddComponent<UICircleSlider>();
    pad->SetBody(padBody);
    pad->SetThumb(&knob->rectTransform());
    pad->SetType(UICircleSlider::UIType::JoyStick);
    pad->SetNormalize(true);
    // Called after the pad is complete because the rig's controller keeps a pointer to it. The
    // camera's parent changes here, but its world pose does not.
    BuildCameraRig(cue, camera, pad);
    cue.camera3D = &camera;
    cue.camera2D = topCamera;
    // Both cameras must be assigned before this call, and currentCamera is read just after it to
    // decide about the pad and the input. Moving the call down would leave those reads with an
    // earlier choice.
    cue.ApplyCameras();
    // The pad turns the perspective view only.
    if (cue.currentCamera != &camera) ring->gameObject().SetActive(false);

    // The table input.
    auto* hand = cueObject.AddComponent<BallInHand>();
    hand->cue = &cue;
    hand->menu = menu;
    // If no current camera has been chosen, the perspective one is used, so the input components
    // have a camera to work with.
    hand->currentCamera = cue.currentCamera ? cue.currentCamera : &camera;
    auto* aim = cueObject.AddComponent<CueAimInput>();
    aim->cue = &cue;
    aim->menu = menu;
    // Taken from the ball-in-hand component, so placing the ball and aiming read touches through
    // the same camera.
    aim->currentCamera = hand->currentCamera;
    aim->cueForce = force;
    aim->ballInHand = hand;
    // The aiming input and the power control point at each other, so this second link has to wait
    // until both exist.
    force->aimInput = aim;
}

} // namespace scenes
