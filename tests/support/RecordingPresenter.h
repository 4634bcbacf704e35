#pragma once
#include "platform/ui/MessagePresenter.h"

#include <deque>
#include <vector>

namespace zv::test {

// Stands in for the message boxes while it lives: records every box and answers from a script, or
// with the box's default button when the script is empty.
class RecordingPresenter : public zv::ui::MessagePresenter {
public:
    RecordingPresenter() { zv::ui::setMessagePresenter(this); }
    ~RecordingPresenter() override { zv::ui::setMessagePresenter(nullptr); }

    int show(const zv::ui::MessageRequest& r) override
    {
        shown.push_back(r);
        if (answers.empty())
            return zv::ui::defaultResultOf(r.style);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<zv::ui::MessageRequest> shown;
    std::deque<int> answers;
};

} // namespace zv::test
