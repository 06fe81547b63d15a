// Opening and closing the link to the phone, and judging library results.
#pragma once

#include "phone/CancellableBinding.h"
#include "phone/PhoneBinding.h"
#include "platform/Prompts.h"
#include "settings/ProgramOptions.h"

#include <functional>
#include <string>

// How many times the library sends a request before it gives up.
inline constexpr int kRequestAttempts = 3;

class PhoneConnection {
public:
    PhoneConnection(PhoneBinding& binding, const ProgramOptions& options, IPrompts& prompts);

    // Writes the configuration from the options and connects; the library then sends each
    // request up to `attempts` times. With reportErrors false it returns true whatever
    // happened (see g_lastPhoneResult). When the debug log cannot be written, the connection
    // goes on without it and the notice names the path and the reason (once while the reason
    // stays the same).
    // While a ConnectionHold lives, an open connection is kept and ERR_NONE stored instead.
    bool ConnectPhone(bool reportErrors, int attempts = kRequestAttempts);
    bool DisconnectPhone();
    // The end of an operation: DisconnectPhone, unless a ConnectionHold keeps the link open or
    // the release is deferred.
    bool ReleasePhone();
    // While deferred, ReleasePhone leaves an open link open: the caller closes it later with
    // DisconnectPhone, so that what the operation read is shown without waiting for the close.
    void DeferRelease(bool defer) { m_deferRelease = defer; }
    // ERR_NONE: true. Anything else: the library's text in a message box ("%s\n"), the
    // connection closed when open, false. g_lastPhoneResult is not changed. While a
    // ConnectionHold lives, a result that is the phone's answer to a request (not supported,
    // empty, invalid location, ...) leaves the connection open. After a cancel the box is not
    // shown: the user ended the operation.
    bool CheckPhoneResult(GSM_Error result);

    // What the features call the phone through: requests are refused once token is cancelled.
    PhoneBinding& Binding() { return m_binding; }
    // The token of the operations that follow (none: they are never cancelled).
    void SetCancelToken(const CancelToken* token) { m_binding.SetToken(token); }
    const CancelToken* Token() const { return m_binding.Token(); }
    bool Cancelled() const { return m_binding.Cancelled(); }
    const ProgramOptions& Options() const { return m_options; }
    // The configuration the next connect writes.
    PhoneConfig CurrentConfig() const;

    // An optional extra line after the library's text when connecting failed (connection
    // diagnostics); a failure once connected shows the library's text alone, since the device
    // and the connection type did their part.
    using Diagnose = std::function<std::string(GSM_Error, const PhoneConfig&)>;
    void SetDiagnostics(Diagnose diagnose) { m_diagnose = std::move(diagnose); }
    const Diagnose& Diagnostics() const { return m_diagnose; }

    // Where a line about the link that is no error goes; stderr unless set.
    using Notice = std::function<void(const std::string&)>;
    void SetNotice(Notice notice) { m_notice = std::move(notice); }

private:
    friend class ConnectionHold;

    CancellableBinding m_binding;
    const ProgramOptions& m_options;
    IPrompts& m_prompts;
    Diagnose m_diagnose;
    Notice m_notice;
    std::string m_lastLogNotice;
    int m_holdAttempts = 0;    // > 0 while a ConnectionHold lives: its attempts per request
    bool m_connecting = false; // while ConnectPhone judges the connect's result
    bool m_deferRelease = false;
};

// Keeps one connection for the operations run while it lives. Each operation still begins with
// ConnectPhone and ends with ReleasePhone; the first connects (with the hold's attempts per
// request, whatever the operation asks for), the others find the connection open. An operation
// whose failure closed the link (a timeout, a broken line) leaves the next one to connect
// afresh. The hold closes the connection when it ends.
class ConnectionHold {
public:
    ConnectionHold(PhoneConnection& link, int attempts);
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    PhoneConnection& m_link;
};
