#pragma once

#include <QByteArray>
#include <QIODevice>

namespace sorvelo {

// Standard input as a device whose every read returns what the input has
// ready, from one read of the system: a line that a slow producer wrote is
// handed over at once, not after the rest of a large block has come. On a
// file a read still fills the whole block.
class IngressoStandard : public QIODevice
{
public:
    IngressoStandard();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *dati, qint64 massimo) override;
    qint64 writeData(const char *, qint64) override { return -1; }
};

// Standard output when the program was started with it closed: every write
// fails, and the run ends saying so if it had anything to write there.
class UscitaChiusa : public QIODevice
{
public:
    UscitaChiusa();

    bool isSequential() const override { return true; }
    // Whether anything was written to it.
    bool Tentata() const { return tentata_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override;

private:
    bool tentata_ = false;
};

#ifdef Q_OS_WIN
// A Windows console as standard output or error: the program's UTF-8 is
// handed to it as UTF-16 (WriteConsoleW), so that "Cantù" shows as written
// whatever the console's code page, and however the C library would split
// the bytes. A character cut between two writes waits for its end.
class ConsoleWindows : public QIODevice
{
public:
    // handle: the console's (GetStdHandle); Usabile() is false when it is no
    // console, and the stream is then written as bytes.
    explicit ConsoleWindows(void *handle);

    bool Usabile() const { return usabile_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dati, qint64 quanti) override;

private:
    void *handle_;
    bool usabile_ = false;
    QByteArray resto_; // the start of a character not yet ended
};
#endif

} // namespace sorvelo
