// ViewLog: where the views of zvr2-view tell what they were asked and did, a line each; nothing when
// no one listens.
#pragma once

#include <functional>
#include <string>
#include <utility>

class ViewLog {
public:
    ViewLog() = default;
    ViewLog(std::function<void(const std::string&)> out) : m_out(std::move(out)) {}

    void operator()(const std::string& line) const {
        if (m_out)
            m_out(line);
    }

private:
    std::function<void(const std::string&)> m_out;
};
