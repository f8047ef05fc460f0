// The mail client against real servers on loopback, driven by tests/remote/mail_client.sh.
//   codec <in> <out>   each input line is hex Shift-JIS; writes "jis-hex base64-lines-hex" per line
//   send <config>      one POP3 login and one mail as the send dialog makes them; prints the outcome
//   book <folder> <account> <password>   saves an address book in the program folder and reads it back
// The config file holds key=value lines in Shift-JIS: name, address, pop, smtp, account, password,
// popport, smtpport, timeout, to, subject, body (\n for a line break), files.
#include "data_path.h"
#include "fixture_game.h"
#include "mail_address_book.h"
#include "mail_client.h"
#include "mail_codec.h"
#include "message_box.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string ToHex(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    for (unsigned char byte : bytes) {
        snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex.empty() ? "-" : hex;
}

int Codec(const char* in, const char* out)
{
    std::ifstream input(in);
    std::ofstream output(out, std::ios::binary);
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string text = line == "-" ? std::string() : FromHex(line), jis;
        ConvertToJis(jis, text.data(), text.size());
        output << ToHex(jis) << ' ' << ToHex(EncodeBase64Lines(text.data(), text.size())) << '\n';
    }
    return 0;
}

void PrintBoxes()
{
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        printf("BOX %s\n", box.text.c_str());
    MessageBoxScript::ClearTaken();
}

int Send(const char* configPath)
{
    std::map<std::string, std::string> config;
    std::ifstream input(configPath, std::ios::binary);
    std::string line;
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            config[line.substr(0, equals)] = line.substr(equals + 1);
    }
    std::string body;
    for (size_t i = 0; i < config["body"].size(); ++i) {
        if (config["body"].compare(i, 2, "\\n") == 0) {
            body += "\r\n";
            ++i;
        } else {
            body += config["body"][i];
        }
    }
    std::vector<MailAddressEntry> book(3);
    auto put = [&book](int entry, const std::string& first, const std::string& second) {
        memset(&book[entry], 0, sizeof book[entry]);
        strncpy(book[entry].first, first.c_str(), 40);
        strncpy(book[entry].second, second.c_str(), 40);
    };
    put(0, config["name"], config["address"]);
    put(1, config["pop"], config["smtp"]);
    put(2, config["account"], config["password"]);
    int timeout = config.count("timeout") ? std::stoi(config["timeout"]) : 5000;
    MessageBoxScript::Begin(IDOK);
    try {
        {
            VRHCMailClient pop(MCM_POP3, book);
            pop.SetPort(std::stoi(config["popport"]));
            pop.SetTimeout(timeout);
            pop.Connect();
            pop.PopLogin();
        }
        VRHCMailClient smtp(MCM_SMTP, book);
        smtp.SetPort(std::stoi(config["smtpport"]));
        smtp.SetTimeout(timeout);
        smtp.Connect();
        printf("MODE %d\n", smtp.GetMode());
        smtp.SendMail(config["files"].c_str(), config["to"].c_str(), config["subject"].c_str(), body.c_str());
        PrintBoxes();
        printf("SENT\n");
    } catch (VRHCWinSockError* error) {
        PrintBoxes();
        std::string reply = error->GetReply();
        for (char& c : reply)
            if (c == '\r' || c == '\n')
                c = ' ';
        printf("ERROR %d %s\n", error->GetCode(), reply.c_str());
        delete error;
    }
    fflush(stdout);
    return 0;
}

// Saves a book with the password, then tells whether the store kept it, whether a file of the folder
// holds it, and what a fresh read of the book yields.
int Book(const char* folder, const char* account, const char* password)
{
    OverrideProgramFolder(folder);
    CreateDirectoryA((std::string(folder) + "mslot").c_str(), nullptr);
    FixtureGame fx;
    std::vector<MailAddressEntry> book(3);
    memset(book.data(), 0, book.size() * sizeof book[0]);
    strcpy(book[0].first, "me");
    strcpy(book[1].first, "pop.example.test");
    strncpy(book[2].first, account, 40);
    strncpy(book[2].second, password, 40);
    fx.game.SaveMailAddressBook(book);
    std::string kept;
    printf("STORED %s\n", ReadMailAccountPassword("pop.example.test", account, kept) ? "yes" : "no");
    std::ifstream file(std::string(folder) + "mslot\\adrinfo.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    printf("FILE %u %s\n", static_cast<unsigned>(bytes.size()), bytes.find(password) != std::string::npos ? "holds" : "clean");
    std::vector<MailAddressEntry> read;
    fx.game.LoadMailAddressBook(read);
    printf("LOADED [%s]\n", read.size() >= 3 ? read[2].second : "");
    ForgetMailAccountPassword("pop.example.test", account);
    fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "codec") == 0)
        return Codec(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "send") == 0)
        return Send(argv[2]);
    if (argc == 5 && strcmp(argv[1], "book") == 0)
        return Book(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: codec <in> <out> | send <config> | book <folder> <account> <password>\n");
    return 2;
}
