#pragma once

#include <string>
#include <utility>

// One ball template of the catalogue's ball list, by template name ("Ball (3)").
class BallConfiguration {
public:
    BallConfiguration() = default;
    explicit BallConfiguration(std::string ballTemplate) : m_ball(std::move(ballTemplate)) {}

    const std::string& ball() const { return m_ball; }

private:
    std::string m_ball;
};
