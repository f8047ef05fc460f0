// Sends a turn file by e-mail: a POP3 login (POP before SMTP), then one SMTP transaction carrying a
// MIME mail in ISO-2022-JP with the files as base64 attachments. Blocking sockets, each wait bounded.
#pragma once
#include "error.h"
#include "mail_turn_files.h"
#include <winsock2.h>
#include <string>
#include <vector>

// Code 0: the server closed the connection; 1: a send or receive failed or timed out, or there is no
// connection; 2: the server refused a command (its reply is kept).
class VRHCWinSockError : public qfCError {
public:
    VRHCWinSockError(int code, std::string reply = {});
    std::string GetMessageText(const char* text) const override;
    const std::string& GetReply() const { return reply; }

private:
    std::string reply;
};

enum MailClientMode { MCM_SMTP = 0, MCM_POP3 = 1, MCM_SMTP_PLAIN = 2, MCM_SMTP_LOGIN = 3 };

class VRHCMailClient {
public:
    VRHCMailClient(int mode, const std::vector<MailAddressEntry>& book);
    ~VRHCMailClient();
    VRHCMailClient(const VRHCMailClient&) = delete;
    VRHCMailClient& operator=(const VRHCMailClient&) = delete;

    // Failures before the connection stands are shown and leave the client unconnected.
    void Connect();
    void PopLogin();
    // attachments: paths separated by ';'.
    void SendMail(const char* attachments, const char* recipient, const char* subject, const char* body);

    bool IsConnected() const { return connected; }
    int GetMode() const { return mode; }
    // The port to connect to instead of the service's own (0: POP3 110, SMTP "mail" or 25).
    void SetPort(int value) { port = value; }
    // How long one wait for the server may take.
    void SetTimeout(int milliseconds) { timeout = milliseconds; }

    std::string GetSmtpServer() const;
    std::string GetPopServer() const;
    std::string GetAccount() const;
    std::string GetPassword() const;
    std::string GetSenderAddress() const;
    std::string GetSenderName() const;

    void SendText(const std::string& text);
    // Reads one whole reply (SMTP: through the line whose fourth character is a blank; POP3: one line).
    void Receive();
    // Receive, then throw code 2 unless the reply starts with one of the accepted codes ("+OK", "250").
    void Expect(const char* accepted);
    void ChooseAuth(const std::string& ehloReply);
    void Close();
    const std::string& GetReply() const { return reply; }

private:
    bool WaitFor(bool writing);

    bool socketOpen = false;
    bool winsockStarted = false;
    bool connected = false;
    SOCKET handle = INVALID_SOCKET;
    int mode;
    int port = 0;
    int timeout = 30000;
    std::string reply;
    std::string pending;   // bytes received past the last reply
    std::vector<MailAddressEntry> book;
};
