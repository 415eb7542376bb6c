// Another X client's clipboard read without waiting for it, on the program's own X connection.
#include "ui/XcbSelection.h"

#include <QtGui/qtguiglobal.h>

#include <QGuiApplication>

// Built wherever Qt has its X11 platform and libxcb's headers are there (libxcb1-dev).
#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#define QUORVEL_READS_X11 1
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#endif

namespace quorvel {

#ifdef QUORVEL_READS_X11

namespace {

// The longest text read: four bytes a character of the longest number a paste takes, and then
// some; longer is refused, as the paste rule would.
constexpr std::uint32_t MaxBytes = 4096;
// Requests given up whose window is kept for the owner's late answer, the oldest dropped beyond.
constexpr std::size_t KeptWindows = 8;

// The stored address takes its type from the pointer it is assigned to. A name the library does
// not export resolves to null, which comes back as false.
template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

}  // namespace

// The libxcb functions the reader calls, resolved at its first read: the program does not link
// libxcb, which only Qt's X11 platform loads.
struct XcbSelection::Calls {
    // Each pointer takes its type from the header's declaration. decltype does not evaluate its
    // operand, so naming the function here creates no reference for the linker.
    decltype(&xcb_generate_id) generateId = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_create_window) createWindow = nullptr;
    decltype(&xcb_destroy_window) destroyWindow = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_convert_selection) convertSelection = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
    decltype(&xcb_get_selection_owner) getSelectionOwner = nullptr;
    decltype(&xcb_get_selection_owner_reply) getSelectionOwnerReply = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;

    // The chain stops at the first name that fails and leaves the later pointers null. Only a true
    // result allows calls through this table, as they make no null check of their own.
    bool resolveFrom(QLibrary& library) {
        return resolve(library, "xcb_generate_id", generateId) &&
               resolve(library, "xcb_get_setup", getSetup) &&
               resolve(library, "xcb_setup_roots_iterator", rootsIterator) &&
               resolve(library, "xcb_create_window", createWindow) &&
               resolve(library, "xcb_destroy_window", destroyWindow) &&
               resolve(library, "xcb_intern_atom", internAtom) &&
               resolve(library, "xcb_intern_atom_reply", internAtomReply) &&
               resolve(library, "xcb_convert_selection", convertSelection) &&
               resolve(library, "xcb_get_property", getProperty) &&
               resolve(library, "xcb_get_property_reply", getPropertyReply) &&
               resolve(library, "xcb_get_property_value", propertyValue) &&
               resolve(library, "xcb_get_property_value_length", propertyValueLength) &&
               resolve(library, "xcb_get_selection_owner", getSelectionOwner) &&
               resolve(library, "xcb_get_selection_owner_reply", getSelectionOwnerReply) &&
               resolve(library, "xcb_flush", flush) &&
               resolve(library, "xcb_connection_has_error", hasError);
    }
};

// One request at most is pending, and a window other than XCB_NONE marks it; target and done
// belong to that request. givenUp runs from the oldest to the newest.
struct XcbSelection::State {
    Calls x;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t utf8 = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    // The property of its window the owner is asked to write the text in.
    xcb_atom_t property = XCB_NONE;
    // The pending request: its window, the type asked for, and who waits for the text.
    xcb_window_t window = XCB_NONE;
    xcb_atom_t target = XCB_NONE;
    ClipboardReader::Done done;
    std::deque<xcb_window_t> givenUp;
    // The context of the connection to Qt's clipboard, which tells when the owner has gone.
    QObject watch;

    // Waits for the server's reply, which is why open() interns the four atoms once and keeps
    // them. The 0 asks the server to create an unknown atom, so XCB_NONE means that the request
    // failed. libxcb allocates the reply with malloc and leaves it to the caller to free.
    xcb_atom_t intern(const char* name) {
        const auto cookie = x.internAtom(
            connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
        xcb_intern_atom_reply_t* reply = x.internAtomReply(connection, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    // Runs once or twice for a request, on the same window: first for UTF8_STRING, then for
    // STRING. Without the flush the request could stay in libxcb's output buffer while the event
    // loop waits for its answer.
    void ask(xcb_atom_t type) {
        target = type;
        x.convertSelection(connection, window, clipboard, target, property, XCB_CURRENT_TIME);
        x.flush(connection);
    }

    // Expects no pending request, which read() ensures by calling giveUp() first. The window is
    // never mapped: it only names the request and holds the property. Its creation is sent by the
    // flush in ask().
    void start(ClipboardReader::Done waiting) {
        window = x.generateId(connection);
        x.createWindow(connection, 0, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                       XCB_COPY_FROM_PARENT, 0, nullptr);
        done = std::move(waiting);
        ask(utf8);
    }

    void giveUp() {
        if (window == XCB_NONE) return;
        // The owner may still answer: into a window that is there, and known as given up.
        givenUp.push_back(window);
        // The window just given up is already counted: with eight kept, a ninth makes the size 9
        // and the oldest is destroyed.
        if (givenUp.size() > KeptWindows) {
            x.destroyWindow(connection, givenUp.front());
            givenUp.pop_front();
        }
        x.flush(connection);
        window = XCB_NONE;
        // Dropped without being called, so a replaced or cancelled request reports nothing.
        done = {};
    }

    // Ends the pending request with a text or none. Destroying the window also removes the
    // property written on it. The window and done are cleared before the callback runs, so it may
    // call read() again at once; nothing here touches the state after it.
    void finish(std::optional<std::string> text) {
        x.destroyWindow(connection, window);
        x.flush(connection);
        window = XCB_NONE;
        if (ClipboardReader::Done waiting = std::exchange(done, {})) waiting(std::move(text));
    }

    // When the selection has no owner the server itself answers with property None, so both types
    // are refused in turn and the caller gets nullopt.
    void answered(const xcb_selection_notify_event_t& notify) {
        if (notify.property == XCB_NONE) {
            // No text of that type: an older owner may have the Latin-1 one.
            if (target == utf8)
                ask(XCB_ATOM_STRING);
            else
                finish(std::nullopt);
            return;
        }
        // The length is counted in units of four bytes: 4096 / 4 = 1024. The reply comes from the
        // server, which already holds the property, so this wait does not depend on the owner.
        const auto cookie = x.getProperty(connection, 0, window, notify.property,
                                          XCB_GET_PROPERTY_TYPE_ANY, 0, MaxBytes / 4);
        xcb_get_property_reply_t* reply = x.getPropertyReply(connection, cookie, nullptr);
        std::optional<std::string> text;
        // bytes_after is what remains beyond the part read: a text of 5000 bytes leaves 904 and is
        // refused. A missing property has format 0 and is refused too.
        if (reply && reply->type != incr && reply->format == 8 && reply->bytes_after == 0) {
            const char* bytes = static_cast<const char*>(x.propertyValue(reply));
            // The value has no terminating zero, so its length must be passed along.
            const std::string value(bytes, static_cast<std::size_t>(x.propertyValueLength(reply)));
            // STRING is Latin-1 and is converted to UTF-8: "é", the byte E9, becomes C3 A9. Other
            // types keep their bytes.
            text = reply->type == XCB_ATOM_STRING
                       ? QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()))
                             .toStdString()
                       : value;
        }
        std::free(reply);
        finish(std::move(text));
    }

    // The owner that has gone, with no new one, will not answer.
    void ownerChanged() {
        // Clipboard changes also arrive when no request is pending.
        if (window == XCB_NONE) return;
        xcb_get_selection_owner_reply_t* reply = x.getSelectionOwnerReply(
            connection, x.getSelectionOwner(connection, clipboard), nullptr);
        // A failed query counts as no owner, so the request ends instead of staying pending.
        const bool gone = !reply || reply->owner == XCB_NONE;
        std::free(reply);
        if (gone) finish(std::nullopt);
    }
};

std::unique_ptr<XcbSelection> XcbSelection::open() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    // Version 1 names libxcb.so.1, which needs no development package. QLibrary's destructor does
    // not unload the library, so the resolved pointers outlive this local object.
    QLibrary library(QStringLiteral("xcb"), 1);
    auto state = std::make_unique<State>();
    if (!state->x.resolveFrom(library)) return nullptr;
    state->connection = x11->connection();
    if (state->x.hasError(state->connection)) return nullptr;
    state->root = state->x.rootsIterator(state->x.getSetup(state->connection)).data->root;
    state->clipboard = state->intern("CLIPBOARD");
    state->utf8 = state->intern("UTF8_STRING");
    state->incr = state->intern("INCR");
    state->property = state->intern("QUORVEL_PASTE");
    if (!state->clipboard || !state->utf8 || !state->incr || !state->property) return nullptr;
    // The State keeps its address when its unique_ptr moves into the reader, and watch, one of its
    // members, ends the connection when it is destroyed.
    State* watched = state.get();
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &state->watch,
                     [watched](QClipboard::Mode mode) {
                         if (mode == QClipboard::Clipboard) watched->ownerChanged();
                     });
    return std::unique_ptr<XcbSelection>(new XcbSelection(std::move(state)));
}

XcbSelection::XcbSelection(std::unique_ptr<State> state) : m_state(std::move(state)) {
    qGuiApp->installNativeEventFilter(this);
}

// The filter goes first, so no event reaches a reader being destroyed. A pending request ends
// without its callback.
XcbSelection::~XcbSelection() {
    qGuiApp->removeNativeEventFilter(this);
    State& s = *m_state;
    if (s.window != XCB_NONE) s.x.destroyWindow(s.connection, s.window);
    for (const xcb_window_t window : s.givenUp) s.x.destroyWindow(s.connection, window);
    s.x.flush(s.connection);
}

void XcbSelection::read(ClipboardReader::Done done) {
    m_state->giveUp();
    m_state->start(std::move(done));
}

void XcbSelection::cancel() { m_state->giveUp(); }

// Returning true keeps an event from Qt. Only answers to this reader's own windows are kept; other
// selection answers, such as those Qt's clipboard asked for, pass through.
bool XcbSelection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The owner sends its answer with SendEvent, which sets the top bit of the type: 31 arrives as
    // 159, and the mask gives 31 again.
    if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
    const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
    State& s = *m_state;
    if (s.window != XCB_NONE && notify.requestor == s.window) {
        s.answered(notify);
        return true;
    }
    // A late answer is recognised by its window alone. Its text is not read, and the window is no
    // longer needed.
    const auto late = std::find(s.givenUp.begin(), s.givenUp.end(), notify.requestor);
    if (late == s.givenUp.end()) return false;
    s.x.destroyWindow(s.connection, *late);
    s.x.flush(s.connection);
    s.givenUp.erase(late);
    return true;
}

#else

// The types must be complete for the unique_ptr to destroy a State. As open() returns none here,
// the members below exist only to satisfy the class's declaration.
struct XcbSelection::Calls {};
struct XcbSelection::State {};

std::unique_ptr<XcbSelection> XcbSelection::open() { return nullptr; }
XcbSelection::XcbSelection(std::unique_ptr<State> state) : m_state(std::move(state)) {}
XcbSelection::~XcbSelection() = default;
void XcbSelection::read(ClipboardReader::Done) {}
void XcbSelection::cancel() {}
bool XcbSelection::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

#endif

}  // namespace quorvel
