/*
 * Talks to a POP3 or SMTP server over one Winsock socket and builds the MIME mail that goes
 * through it. Connect must come first: it opens the socket, reads the greeting and, for SMTP,
 * authenticates through ChooseAuth before it sets connected, which PopLogin and SendMail check.
 * Commands go out through SendText and are answered through Expect, which calls Receive and
 * compares the start of the reply. Receive keeps surplus bytes in pending for the next reply.
 * Trouble before the connection stands is shown in a message box, while a failure in the dialogue
 * is thrown as a VRHCWinSockError.
 */
#include "mail_client.h"
#include "mail_codec.h"
#include "app.h"
#include "message_box.h"
#include "text.h"
#include <ws2tcpip.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t RECEIVE_BUFFER_SIZE = 65536;
// The delimiter is two hyphens followed by the boundary named in SendMail's Content-Type header,
// "--=_VRH2_PARTS". The header, this line and the closing line must change together.
constexpr const char* BOUNDARY_LINE = "----=_VRH2_PARTS\r\n";

void Warn(const char* text)
{
    ShowMessageBox(GetMainWindowHandle(), text, "警告", MB_OK | MB_ICONWARNING);
}

// Entry 0 holds the sender's name and address, entry 1 the POP3 and SMTP servers, entry 2 the
// account and password. A book with fewer than three entries yields empty text for each of them.
std::string EntryText(const std::vector<MailAddressEntry>& book, size_t entry, bool second)
{
    if (book.size() < 3)
        return {};
    const MailAddressEntry& item = book[entry];
    const char* text = second ? item.second : item.first;
    return std::string(text, strnlen(text, sizeof item.first));
}

// The current date and time in the form of a Date header, in local time with its offset.
std::string MailDate()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    TIME_ZONE_INFORMATION zone;
    DWORD state = GetTimeZoneInformation(&zone);
    // Windows counts the bias as minutes to add to local time to reach UTC, so the header's offset
    // has the opposite sign. A Bias of -540 gives offset 540 and prints "+0900"; 300 with a
    // DaylightBias of -60 gives -240 and "-0400".
    long bias = zone.Bias + (state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    long offset = -bias;
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The remainders keep both table indexes in range; month 1 becomes index 0.
    snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[now.wDayOfWeek % 7], now.wDay,
             months[(now.wMonth + 11) % 12], now.wYear, now.wHour, now.wMinute, now.wSecond, offset < 0 ? '-' : '+',
             labs(offset) / 60, labs(offset) % 60);
    return text;
}

bool IsAscii(const std::string& text)
{
    for (unsigned char byte : text)
        if (byte >= 0x80)
            return false;
    return true;
}

// The attachment list split at ';' outside double-byte characters, empty items left out.
std::vector<std::string> SplitAttachments(const char* list)
{
    // "a;;b" gives the two paths "a" and "b". A lead byte at the very end of the list has no
    // partner and is copied alone by the last branch.
    std::vector<std::string> paths;
    std::string item;
    for (size_t i = 0; list[i]; ++i) {
        unsigned char byte = static_cast<unsigned char>(list[i]);
        if (IsShiftJisLeadByte(byte) && list[i + 1]) {
            item += list[i];
            item += list[++i];
        } else if (byte == ';') {
            if (!item.empty())
                paths.push_back(item);
            item.clear();
        } else {
            item += list[i];
        }
    }
    if (!item.empty())
        paths.push_back(item);
    return paths;
}

// Builds one MIME part, from the delimiter to the blank line after its data. Just the name behind
// the last backslash enters the header, while the full path opens the file.
std::string AttachmentPart(const std::string& path)
{
    int slash = FindLastBackslash(path.c_str());
    std::string name = path.substr(static_cast<size_t>(slash + 1));
    // A Shift-JIS name in a header would leave the 7-bit form: it travels as an encoded word.
    std::string shownName = IsAscii(name) ? name : EncodeMailWord(name.c_str());
    std::string part = BOUNDARY_LINE;
    part += "Content-Type: application/octet-stream; name=\"" + shownName + "\"\r\n";
    part += "Content-Transfer-Encoding: base64\r\n\r\n";
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The throw happens while the mail is still being assembled, so none of its text has been
        // sent by then.
        if (bytes.size() > MAIL_TURN_FILE_LIMIT)
            throw new VRHCWinSockError(1);
        part += EncodeBase64Lines(bytes.data(), bytes.size());
    }
    part += "\r\n";
    return part;
}

} // namespace

VRHCWinSockError::VRHCWinSockError(int code, std::string reply) : qfCError(code, "警告"), reply(std::move(reply)) {}

// The caller's text takes precedence; without one, the same general message serves for every code.
std::string VRHCWinSockError::GetMessageText(const char* text) const
{
    return text ? text : "メール送信中にエラーが発生しました。";
}

VRHCMailClient::VRHCMailClient(int mode, const std::vector<MailAddressEntry>& book) : mode(mode), book(book) {}

VRHCMailClient::~VRHCMailClient()
{
    Close();
}

// Can be called again at no cost, as each flag is cleared once its resource is given back. The
// socket is closed before WSACleanup, which balances the successful WSAStartup in Connect. The
// destructor comes here too, so an exception in the dialogue leaks neither.
void VRHCMailClient::Close()
{
    if (socketOpen)
        closesocket(handle);
    socketOpen = false;
    handle = INVALID_SOCKET;
    connected = false;
    if (winsockStarted)
        WSACleanup();
    winsockStarted = false;
}

std::string VRHCMailClient::GetSmtpServer() const { return EntryText(book, 1, true); }
std::string VRHCMailClient::GetPopServer() const { return EntryText(book, 1, false); }
std::string VRHCMailClient::GetAccount() const { return EntryText(book, 2, false); }
std::string VRHCMailClient::GetPassword() const { return EntryText(book, 2, true); }
std::string VRHCMailClient::GetSenderAddress() const { return EntryText(book, 0, true); }
std::string VRHCMailClient::GetSenderName() const { return EntryText(book, 0, false); }

bool VRHCMailClient::WaitFor(bool writing)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(handle, &set);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(handle, &failed);
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
    timeval limit{timeout / 1000, timeout % 1000 * 1000};
    int ready = select(0, writing ? nullptr : &set, writing ? &set : nullptr, &failed, &limit);
    // A failed connect wakes select through the second set, so a positive count alone does not
    // mean the socket is ready. A connection closed by the server counts as readable, and recv
    // then returns 0.
    return ready > 0 && FD_ISSET(handle, &set);
}

void VRHCMailClient::Connect()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        Warn("Winsockの初期化に失敗しました。");
        return;
    }
    // Set at once, so that Close undoes the startup even when a later step returns early.
    winsockStarted = true;
    std::string server = mode == MCM_POP3 ? GetPopServer() : GetSmtpServer();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // A dotted address is used as it stands: a reverse look-up could only fail or stall.
    unsigned long dotted = IsSafeMailText(server, MTK_SERVER) ? inet_addr(server.c_str()) : INADDR_NONE;
    if (dotted != INADDR_NONE) {
        address.sin_addr.s_addr = dotted;
    } else {
        // A name that fails the check is not looked up and ends in the same warning as an unknown
        // server.
        hostent* host = IsSafeMailText(server, MTK_SERVER) ? gethostbyname(server.c_str()) : nullptr;
        if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) {
            Warn(("サーバーがみつかりませんでした。\n" + server).c_str());
            return;
        }
        memcpy(&address.sin_addr, host->h_addr_list[0], sizeof address.sin_addr);
    }
    // A port given through SetPort wins in both modes. The service table holds its port in network
    // order, hence ntohs here and htons again below.
    int servicePort = port;
    if (servicePort == 0 && mode == MCM_POP3)
        servicePort = 110;
    if (servicePort == 0) {
        servent* service = getservbyname("mail", nullptr);
        servicePort = service ? ntohs(service->s_port) : 25;
    }
    address.sin_port = htons(static_cast<u_short>(servicePort));

    handle = socket(AF_INET, SOCK_STREAM, 0);
    if (handle == INVALID_SOCKET) {
        Warn("ソケットの作成に失敗しました。");
        return;
    }
    socketOpen = true;
    // The connect waits no longer than any other wait: non-blocking, then back to blocking.
    u_long nonBlocking = 1;
    ioctlsocket(handle, FIONBIO, &nonBlocking);
    int result = connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // WSAEWOULDBLOCK means the connect is under way; the socket turns writable when it succeeds.
    bool standing = result == 0 || (WSAGetLastError() == WSAEWOULDBLOCK && WaitFor(true));
    if (standing) {
        int error = 0;
        int size = sizeof error;
        // Asks for the connect's own outcome, so an error left on the socket is not taken for a
        // connection.
        standing = getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
    }
    nonBlocking = 0;
    ioctlsocket(handle, FIONBIO, &nonBlocking);
    if (!standing) {
        Warn("ソケットへの接続に失敗しました。");
        return;
    }

    if (mode == MCM_POP3) {
        Expect("+OK");
    } else {
        Expect("220");
        SendText("EHLO " + server + "\r\n");
        // Receive rather than Expect, because a server that refuses EHLO is still usable:
        // ChooseAuth ignores such a reply and HELO follows.
        Receive();
        ChooseAuth(reply);
        // ChooseAuth changes the mode when it logs in, so an unchanged mode means that no
        // mechanism was used and the plain greeting is still due.
        if (mode == MCM_SMTP) {
            SendText("HELO " + server + "\r\n");
            Expect("250");
        }
    }
    // Reached only after the greeting and any login were accepted, since Expect throws otherwise.
    connected = true;
}

// Logs in with LOGIN if the server offers it, else with PLAIN; with neither, it returns and leaves
// the mode alone.
void VRHCMailClient::ChooseAuth(const std::string& ehloReply)
{
    if (ehloReply.compare(0, 3, "250") != 0)
        return;
    // The mechanisms are the words of the reply's AUTH line ("250-AUTH PLAIN LOGIN").
    bool login = false, plain = false;
    size_t start = 0;
    while (start < ehloReply.size()) {
        size_t end = ehloReply.find('\n', start);
        std::string line = ehloReply.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? ehloReply.size() : end + 1;
        if (line.size() < 8)
            continue;
        // Skips the code and its separator: in "250-AUTH PLAIN LOGIN" the four characters from
        // index 4 are "AUTH" and index 8 is the blank. The form "AUTH=LOGIN" is accepted as well.
        std::string keyword = line.substr(4, 4);
        for (char& c : keyword)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (keyword != "AUTH" || (line[8] != ' ' && line[8] != '='))
            continue;
        std::string words = line.substr(9);
        for (char& c : words)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // Blanks at both ends let the search match whole words, so "PLAIN-CLIENTTOKEN" does not
        // pass for PLAIN. The loop below turns the line's trailing CR into a blank too.
        words = " " + words + " ";
        for (char& c : words)
            if (c == '\r' || c == '\t' || c == '=')
                c = ' ';
        // Or-ed with the earlier value, as a reply may carry more than one AUTH line.
        login = login || words.find(" LOGIN ") != std::string::npos;
        plain = plain || words.find(" PLAIN ") != std::string::npos;
    }
    std::string account = GetAccount(), password = GetPassword(), encoded;
    if (login) {
        mode = MCM_SMTP_LOGIN;
        SendText("AUTH LOGIN\r\n");
        Expect("334");
        EncodeBase64(encoded, account.data(), account.size());
        SendText(encoded + "\r\n");
        Expect("334");
        EncodeBase64(encoded, password.data(), password.size());
        SendText(encoded + "\r\n");
        Expect("235");
    } else if (plain) {
        mode = MCM_SMTP_PLAIN;
        SendText("AUTH PLAIN\r\n");
        Expect("334");
        // PLAIN takes three fields parted by zero bytes: the identity to act as, the account and
        // the password. The zeros are added as characters and encoded by size, since a C string
        // would end at the first one.
        std::string identity = account + '\0' + account + '\0' + password;
        EncodeBase64(encoded, identity.data(), identity.size());
        SendText(encoded + "\r\n");
        Expect("235");
    }
}

// Each step must be answered with "+OK" or Expect throws, so a return from a connected client
// means that the whole login went through.
void VRHCMailClient::PopLogin()
{
    if (!connected)
        return;
    SendText("USER " + GetAccount() + "\r\n");
    Expect("+OK");
    SendText("PASS " + GetPassword() + "\r\n");
    Expect("+OK");
    SendText("STAT\r\n");
    Expect("+OK");
    SendText("QUIT\r\n");
    Expect("+OK");
}

void VRHCMailClient::SendMail(const char* attachments, const char* recipient, const char* subject, const char* body)
{
    if (!connected) {
        Warn("接続していないのにメールを送信しようとしました。");
        throw new VRHCWinSockError(1);
    }
    std::string sender = GetSenderAddress();
    // The order is fixed by SMTP: sender, recipient, DATA, and the mail itself after the server's
    // 354.
    SendText("MAIL FROM: <" + sender + ">\r\n");
    Expect("250");
    SendText(std::string("RCPT TO: <") + recipient + ">\r\n");
    Expect("25");   // 250, or 251 when the server forwards
    SendText("DATA\r\n");
    Expect("354");

    std::string mail;
    mail += "FROM:  " + EncodeMailWord(GetSenderName().c_str()) + " <" + sender + ">\r\n";
    mail += std::string("TO: <") + recipient + ">\r\n";
    mail += "Date: " + MailDate() + "\r\n";
    mail += "MIME-VERSION: 1.0\r\n";
    mail += "Subject: " + EncodeMailWord(subject) + " \r\n";
    // The boundary is written here without the two hyphens that each delimiter line puts before
    // it.
    mail += "Content-Type: multipart/mixed; boundary=\"--=_VRH2_PARTS\"\r\n\r\n";
    mail += BOUNDARY_LINE;
    mail += "Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n";
    mail += "Content-Transfer-Encoding: 7bit\r\n";
    mail += "X-Mailer: VRH2AutoMail\r\n";
    mail += "\r\n";
    mail += BuildMailBody(body);
    mail += "\r\n";
    for (const std::string& path : SplitAttachments(attachments))
        mail += AttachmentPart(path);
    // The two hyphens at the end mark the last delimiter of the mail.
    mail += "----=_VRH2_PARTS--\r\n";
    // A line holding a single dot ends DATA. BuildMailBody doubles a leading dot in the text, and
    // base64 has no dots, so the content cannot end the mail early.
    mail += ".\r\n";
    SendText(mail);
    Expect("250");
}

void VRHCMailClient::SendText(const std::string& text)
{
    if (!socketOpen)
        throw new VRHCWinSockError(1);
    size_t sent = 0;
    // send may take fewer bytes than offered, so the loop goes on from the count it returned. The
    // timeout applies to each wait, not to the whole text.
    while (sent < text.size()) {
        if (!WaitFor(true))
            throw new VRHCWinSockError(1);
        int chunk = static_cast<int>(std::min<size_t>(text.size() - sent, 1 << 20));
        int result = send(handle, text.data() + sent, chunk, 0);
        if (result == SOCKET_ERROR || result <= 0)
            throw new VRHCWinSockError(1);
        sent += static_cast<size_t>(result);
    }
}

void VRHCMailClient::Receive()
{
    if (!socketOpen)
        throw new VRHCWinSockError(1);
    std::vector<char> buffer(RECEIVE_BUFFER_SIZE);
    // A reply may come in several segments: read until it is whole.
    for (;;) {
        size_t start = 0;
        for (;;) {
            size_t end = pending.find("\r\n", start);
            if (end == std::string::npos)
                break;
            // SMTP marks a continued line with a hyphen after the code: "250-AUTH" goes on, "250
            // OK" or a bare "250" ends the reply. Earlier lines stay in pending until then, so
            // reply receives them all together.
            bool last = mode == MCM_POP3 || (end - start >= 4 && pending[start + 3] == ' ') || end - start == 3;
            start = end + 2;
            if (last) {
                reply = pending.substr(0, start);
                // What follows the reply stays in pending and is looked at first by the next call,
                // before the socket is read.
                pending.erase(0, start);
                OutputDebugStringA((reply + "\r\n").c_str());
                return;
            }
        }
        // Bounds a reply that does not end, and keeps the length passed to recv below above zero.
        if (pending.size() >= RECEIVE_BUFFER_SIZE - 1)
            throw new VRHCWinSockError(1, pending.substr(0, 200));
        if (!WaitFor(false))
            throw new VRHCWinSockError(1);
        int result = recv(handle, buffer.data(), static_cast<int>(RECEIVE_BUFFER_SIZE - 1 - pending.size()), 0);
        if (result == 0)
            throw new VRHCWinSockError(0);
        if (result == SOCKET_ERROR)
            throw new VRHCWinSockError(1);
        pending.append(buffer.data(), static_cast<size_t>(result));
    }
}

void VRHCMailClient::Expect(const char* accepted)
{
    Receive();
    // Compares a prefix, so "25" accepts both 250 and 251. The refused reply travels with the
    // exception.
    if (reply.compare(0, strlen(accepted), accepted) != 0)
        throw new VRHCWinSockError(2, reply);
}
