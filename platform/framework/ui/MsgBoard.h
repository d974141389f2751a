// The message board: where messages go when no report collects them. Every message is
// kept (the newest ones) and handed to the hook, through which a host shows it.
#pragma once

#include "platform/mfc/objects/CString.h"

#include <functional>
#include <vector>

class MsgBoard {
public:
    enum Severity { Debugging = 0, Information = 1, Warning = 2, Error = 3 };
    enum Category { NoCategory = 0, Database = 1 };

    struct Message {
        Severity severity;
        Category category;
        UINT id; // the format's string resource, 0 for a text given directly
        CString text;
    };
    using Hook = std::function<void(const Message&)>;

    // The format is string resource `id`, expanded with the arguments.
    template <typename... Args> static void General(Severity s, UINT id, const Args&... args) {
        Specific(s, NoCategory, id, args...);
    }
    template <typename... Args> static void Specific(Severity s, Category c, UINT id, const Args&... args) {
        CString text;
        text.Format(id, args...);
        Post(s, c, id, text);
    }
    static void Debug(LPCTSTR text) { Post(Debugging, NoCategory, 0, text); }
    static void Post(Severity s, Category c, UINT id, const CString& text);

    // The kept messages, oldest first.
    static std::vector<Message> Messages();
    static void Clear();
    // Installs a hook called for every message; returns the previous one.
    static Hook SetHook(Hook hook);

    static constexpr size_t kKept = 1000;
};
