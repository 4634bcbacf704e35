#pragma once
#include <QString>

namespace zv::ui {

// The box style words and button results the ERP's texts are written against.
namespace mb {
constexpr int Ok = 0x0;
constexpr int OkCancel = 0x1;
constexpr int AbortRetryIgnore = 0x2;
constexpr int YesNoCancel = 0x3;
constexpr int YesNo = 0x4;
constexpr int RetryCancel = 0x5;
constexpr int IconError = 0x10;
constexpr int IconQuestion = 0x20;
constexpr int IconWarning = 0x30;
constexpr int IconInformation = 0x40;
constexpr int DefButton2 = 0x100;
constexpr int DefButton3 = 0x200;
} // namespace mb

namespace mr {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Close = 8;
constexpr int Continue = 11;
constexpr int All = 12;
constexpr int YesToAll = 14;
} // namespace mr

// OK, Yes, Continue, All and Yes to all count as a positive answer or modal result.
bool isPositive(int modalResult);

struct MessageRequest {
    int style = 0;
    QString caption;
    QString text;
};

// Shows one modal box and returns the number of the button that closed it. Tests replace it.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int show(const MessageRequest& request) = 0;
};

MessagePresenter& messagePresenter();
// Null puts the real boxes back.
void setMessagePresenter(MessagePresenter* presenter);

// The buttons a style word offers, in order, as results; the default button's result.
QList<int> buttonsOf(int style);
int defaultResultOf(int style);

} // namespace zv::ui
