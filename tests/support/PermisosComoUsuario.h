#pragma once
// While it lives, the calling thread is held to the files' permission bits as any user is, also when the
// tests run as root (whose overrides would otherwise open a read-only file for writing, or read and
// enter what the bits refuse): a file or folder chmod closes then really is so on this thread.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zv::test {

class PermisosComoUsuario {
public:
    PermisosComoUsuario()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &header_, before_) != 0)
            return;
        __user_cap_data_struct after[2] = {before_[0], before_[1]};
        after[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, after) == 0;
    }
    ~PermisosComoUsuario()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, before_);
    }
    PermisosComoUsuario(const PermisosComoUsuario&) = delete;
    PermisosComoUsuario& operator=(const PermisosComoUsuario&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before_[2] = {};
    bool changed_ = false;
};

} // namespace zv::test
