#pragma once

namespace Plimber {

enum class DamperType { Linear = 0, EasyIn = 1, EasyOut = 2, EasyInOut = 3, SmootherInOut = 4, HalfOut = 5 };

// Random integers and easing factors.
class MathU {
public:
    // A uniform value in [min, max] rounded to the nearest integer, halves to even: both ends come
    // up half as often as the values between them.
    static int Random(int min, int max);
    static bool GotRandom(int range, int max);
    static float CalcMultiplyFactor(float value);
    static float Damper(DamperType type, float percent);
    static float LerpDamper(DamperType type, float percent);
    static float EasyInFactor(float percent);
    static float EasyOutFactor(float percent);
    static float EasyInOutFactor(float percent);
    static float SmootherInOutFactor(float percent);
    static float HalfOutFactor(float percent);
};

} // namespace Plimber
