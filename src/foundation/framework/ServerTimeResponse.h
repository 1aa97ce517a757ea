#pragma once

#include "foundation/framework/UtcTime.h"

// The answer of a time request: the server's time on success, else the device's time when it failed.
class ServerTimeResponse {
public:
    ServerTimeResponse(bool success, UtcTime date) : m_success(success), m_date(date) {}

    bool success() const { return m_success; }
    UtcTime date() const { return m_date; }

private:
    bool m_success;
    UtcTime m_date;
};
