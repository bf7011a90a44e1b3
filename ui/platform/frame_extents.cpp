#include "frame_extents.h"

#include <QWidget>
#include <QWindow>

#ifdef TOLVANE_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>
#endif

namespace tolvane {

#ifdef TOLVANE_HAVE_XCB
namespace {

template <class Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> XcbReply<Reply> owned(Reply* reply, xcb_generic_error_t* error) {
    // A window that went away is an answer too; it must not reach Qt as an
    // error event.
    std::free(error);
    return XcbReply<Reply>(reply, &std::free);
}

std::vector<std::uint32_t> property32(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type, std::uint32_t count) {
    xcb_generic_error_t* error = nullptr;
    const auto reply = owned(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, count), &error),
        error);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

struct Atoms {
    xcb_atom_t RequestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t FrameExtents = XCB_ATOM_NONE;
    xcb_atom_t Supported = XCB_ATOM_NONE;
    xcb_atom_t SupportingWmCheck = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection) {
    const char* const names[] = {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",
                                 "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t atoms[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], &error), error);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return Atoms{atoms[0], atoms[1], atoms[2], atoms[3]};
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    const auto reply =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), &error), error);
    return reply != nullptr ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A running manager names a window of its own on the root and on that
// window; one that left a stale name behind answers nothing.
bool managerEstimatesFrames(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms) {
    const auto check = property32(connection, root, atoms.SupportingWmCheck, XCB_ATOM_WINDOW, 1);
    if (check.size() != 1 ||
        property32(connection, check[0], atoms.SupportingWmCheck, XCB_ATOM_WINDOW, 1) != check) {
        return false;
    }
    for (const std::uint32_t atom :
         property32(connection, root, atoms.Supported, XCB_ATOM_ATOM, 4096)) {
        if (atom == atoms.RequestFrameExtents) {
            return true;
        }
    }
    return false;
}

// Waits in the event loop for the manager to set the window's frame extents.
class FrameExtentsWaiter final : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameExtentsWaiter(QWidget* window, xcb_connection_t* connection, xcb_atom_t extents,
                       std::function<void(const QMargins&)> done)
        : QObject(window), FWindow(window), FConnection(connection),
          FId(xcb_window_t(window->winId())), FExtents(extents), FDone(std::move(done)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        QTimer::singleShot(FrameExtentsWaitMs, this, [this] { finish(QMargins()); });
    }
    ~FrameExtentsWaiter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == FId && change->atom == FExtents) {
                // Answered from the event loop, not from inside Qt's event
                // handling: the answer shows the window.
                QMetaObject::invokeMethod(
                    this, [this] { finish(readExtents()); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

  private:
    QMargins readExtents() const {
        // Left, right, top, bottom in device pixels.
        const auto frame = property32(FConnection, FId, FExtents, XCB_ATOM_CARDINAL, 4);
        if (frame.size() != 4) {
            return QMargins();
        }
        const qreal ratio = FWindow->devicePixelRatioF();
        const auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
        return QMargins(logical(frame[0]), logical(frame[2]), logical(frame[1]), logical(frame[3]));
    }

    void finish(const QMargins& frame) {
        if (!FDone) {
            return;
        }
        const std::function<void(const QMargins&)> done = std::move(FDone);
        FDone = nullptr;
        deleteLater();
        done(frame);
    }

    QWidget* FWindow;
    xcb_connection_t* FConnection;
    xcb_window_t FId;
    xcb_atom_t FExtents;
    std::function<void(const QMargins&)> FDone;
};

} // namespace
#endif

void whenFrameExtentsKnown([[maybe_unused]] QWidget* window,
                           std::function<void(const QMargins&)> done) {
#ifdef TOLVANE_HAVE_XCB
    // Other platforms may offer the interface too (offscreen does, without
    // a connection): only xcb windows are placed by an X11 manager.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && connection != nullptr &&
        window->windowHandle() != nullptr) {
        const xcb_window_t id = xcb_window_t(window->winId());
        const Atoms atoms = internAtoms(connection);
        const xcb_window_t root = rootOf(connection, id);
        if (root != XCB_WINDOW_NONE && managerEstimatesFrames(connection, root, atoms)) {
            new FrameExtentsWaiter(window, connection, atoms.FrameExtents, std::move(done));
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = id;
            request.type = atoms.RequestFrameExtents;
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&request));
            xcb_flush(connection);
            return;
        }
    }
#endif
    // Elsewhere the frame is known once the native window exists (Windows
    // derives it from the window's style), or there is none (offscreen).
    const QWindow* native = window->windowHandle();
    done(native != nullptr ? native->frameMargins() : QMargins());
}

} // namespace tolvane
