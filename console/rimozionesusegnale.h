#pragma once

class QFileDevice;

namespace sorvelo {

// While it lives, a signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGPIPE) first removes the temporary file an output is written into, and
// then ends the program as the signal would have (status 130 for SIGINT in
// the shell). The handler only calls unlink on a path prepared beforehand,
// then raises the signal again with its default action: nothing else is safe
// inside a signal handler.
//
// Linux only (the path is read from /proc); elsewhere it does nothing.
class RimozioneSuSegnale
{
public:
    // Installs the handlers and holds the signals back until Sorveglia: made
    // before the temporary file is opened, so that no signal comes between the
    // opening and the path being known.
    RimozioneSuSegnale();
    // Forgets the file and puts back the earlier handlers; a signal held back
    // arrives then.
    ~RimozioneSuSegnale();

    RimozioneSuSegnale(const RimozioneSuSegnale &) = delete;
    RimozioneSuSegnale &operator=(const RimozioneSuSegnale &) = delete;

    // The file open in the device is the one to remove; the signals come
    // through from here on.
    void Sorveglia(const QFileDevice &temporaneo);

    // Holds the signals back until destruction: to call before the file is
    // renamed into place, so that a signal during the renaming neither removes
    // a finished file nor leaves the temporary one behind.
    void Trattieni();
};

} // namespace sorvelo
