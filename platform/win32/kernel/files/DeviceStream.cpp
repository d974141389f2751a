#include "platform/win32/kernel/files/DeviceStream.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zvr::win32 {

namespace {

struct DeviceOfStream {
    int fd;
    int wake;
};

// Waits until the device takes bytes again: 0, or ECANCELED once the wake-up came first, or
// the error of the wait.
int AwaitDeviceRoom(const DeviceOfStream& device) {
    pollfd watched[] = {{device.fd, POLLOUT, 0}, {device.wake, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) >= 0)
            return (watched[1].revents & POLLIN) != 0 ? ECANCELED : 0;
        if (errno != EINTR)
            return errno;
    }
}

// Writes the whole of `data` unless a write fails or the wake-up comes: the bytes written, with
// errno set when they fall short.
ssize_t WriteToDevice(void* cookie, const char* data, size_t size) {
    const DeviceOfStream& device = *static_cast<const DeviceOfStream*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(device.fd, data + done, size - done);
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        const int error = wrote == 0 ? EIO : errno;
        const int waited = error == EAGAIN || error == EWOULDBLOCK ? AwaitDeviceRoom(device) : error;
        if (waited != 0) {
            errno = waited;
            break;
        }
    }
    return static_cast<ssize_t>(done);
}

int CloseDeviceOfStream(void* cookie) {
    const DeviceOfStream* device = static_cast<const DeviceOfStream*>(cookie);
    const int closed = ::close(device->fd);
    delete device;
    return closed;
}

} // namespace

std::FILE* OpenDeviceStream(int fd, int wake) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    auto* device = new DeviceOfStream{fd, wake};
    std::FILE* stream = ::fopencookie(device, "wb", {nullptr, WriteToDevice, nullptr, CloseDeviceOfStream});
    if (!stream) {
        const int error = errno;
        CloseDeviceOfStream(device);
        errno = error;
    }
    return stream;
}

} // namespace zvr::win32
