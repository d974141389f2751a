// A project for the report tests: its name, id and the data options it holds, by number.
#pragma once

#include "platform/framework/database/ProjectBase.h"

#include <initializer_list>

namespace zvr::test {

class TestProject : public ProjectBase {
public:
    explicit TestProject(std::initializer_list<int> options, const char* name = "P", UINT id = 0) {
        m_name = name;
        m_id = id;
        m_options.insert(options);
    }
};

} // namespace zvr::test
