#pragma once

namespace engine {
class Rigidbody;
}

// What the table volumes read of the scene's cue controller: its balls in play, in order.
class BallsInPlaySource {
public:
    virtual ~BallsInPlaySource() = default;
    virtual int ballsInPlayCount() const = 0;
    // Null when there is no ball at that index.
    virtual engine::Rigidbody* BallInPlayBody(int index) const = 0;
    virtual bool BallInPlayIsOut(int index) const = 0;
    virtual float ballRadius() const = 0;
};

// What a reflection volume needs of a ball: BallController implements it on the ball's object.
class BallReflection {
public:
    virtual ~BallReflection() = default;
    virtual bool IsOut() const = 0;
    virtual bool HasReflection() const = 0;
    virtual void SetReflectionVisible(bool visible) = 0;
};
