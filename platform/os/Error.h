#pragma once
#include <QString>

#include <exception>
#include <string>

namespace zv {

// Base of every exception of the module: the Spanish text the user sees and the class name the
// error box shows under "Clase:".
class Exception : public std::exception {
public:
    explicit Exception(QString message, const char* className = "Exception")
        : message_(std::move(message)), className_(className), what_(message_.toStdString())
    {
    }
    const QString& message() const noexcept { return message_; }
    const char* className() const noexcept { return className_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    const char* className_;
    std::string what_;
};

// The class name of any exception, for display: ours carry one, a standard one shows its type.
QString exceptionClassName(const std::exception& e);
QString exceptionMessage(const std::exception& e);

} // namespace zv

// Declares an exception class whose shown class name is its own name.
#define ZV_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        explicit Name(QString message, const char* className = #Name)                                        \
            : Base(std::move(message), className) {}                                                         \
    }
