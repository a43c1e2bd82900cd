#include "core/publish/broker_options.h"
#include "core/publish/broker_url.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace terrix {
namespace {

TEST(BrokerUrl, AcceptedAddresses) {
    struct Case {
        const char* text;
        bool tls;
        const char* user;
        const char* host;
        uint16_t port;
        const char* prefix;
    };
    const Case cases[] = {
        {"mqtt://broker/fleet", false, "", "broker", 1883, "fleet"},
        {"mqtts://broker.example.org/farm/north", true, "", "broker.example.org", 8883, "farm/north"},
        {"mqtt://logger7@10.0.0.2:1884/f", false, "logger7", "10.0.0.2", 1884, "f"},
        {"mqtts://[::1]:9000/dam", true, "", "::1", 9000, "dam"},
        {"mqtt://[fe80::1]/dam", false, "", "fe80::1", 1883, "dam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<BrokerUrl> url = ParseBrokerUrl(c.text, &error);
        ASSERT_TRUE(url) << error;
        EXPECT_EQ(
            std::tie(url->tls, url->user, url->host, url->port, url->prefix),
            std::make_tuple(c.tls, std::string(c.user), std::string(c.host), c.port, std::string(c.prefix)));
        EXPECT_EQ(ParseBrokerUrl(url->Text(), nullptr)->Text(), url->Text()); // written back, read again
    }
    const BrokerUrl url = *ParseBrokerUrl("mqtt://h/a/b", nullptr);
    EXPECT_EQ(url.RecordTopic(31042) + " " + url.RecordFilter() + " " + url.StatusTopic(),
              "a/b/31042/record a/b/+/record a/b/status");
}

TEST(BrokerUrl, RefusedAddressesSayWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "must begin with mqtt://"},
        {"http://broker/fleet", "must begin with mqtt://"},
        {"mqtt://broker", "names no topic prefix"},
        {"mqtt://broker/", "topic prefix"},
        {"mqtt://broker/a//b", "topic prefix"},
        {"mqtt://broker/a/", "topic prefix"},
        {"mqtt://broker/a/#", "topic prefix"},
        {"mqtt://broker/+/x", "topic prefix"},
        {"mqtt:///fleet", "names no broker host"},
        {"mqtt://broker:/fleet", "port after ':' is missing"},
        {"mqtt://broker:0/fleet", "from 1 to 65535"},
        {"mqtt://broker:65536/fleet", "from 1 to 65535"},
        {"mqtt://broker:18x3/fleet", "from 1 to 65535"},
        {"mqtt://user:secret@broker/fleet", "'mqtt://user:***@broker/fleet': a password does not belong"},
        {"mqtt://user:se/cr@et@broker:x/fleet", "'mqtt://user:***@broker:x/fleet'"},
        {"mqtt://@broker/fleet", "user name before '@' is empty"},
        {"mqtt://[::1/fleet", "lacks its ']'"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ParseBrokerUrl(text, &error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
        EXPECT_EQ(error.find("cr"), std::string::npos) << "no part of a password is repeated";
    }
}

TEST(BrokerOptions, PasswordFromFileOrEnvironmentAndTlsFilesChecked) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "password", "s3cret\r\nignored\n");
    test::WriteFileBytes(dir / "ca.pem", "x");
    ::unsetenv(kPasswordVariable);

    PublishSettings settings{"mqtt://logger@broker/fleet", (dir / "password").string(), "", "", ""};
    std::string error;
    const auto password = [&] {
        const std::optional<BrokerOptions> options = ResolveBrokerOptions(settings, &error);
        return options ? options->password : "refused: " + error;
    };
    EXPECT_EQ(password(), "s3cret");
    settings.passwordFile.clear();
    ::setenv(kPasswordVariable, "from-env", 1);
    EXPECT_EQ(password(), "from-env");
    // A service's credential comes before the environment.
    test::WriteFileBytes(dir / kPasswordCredential, "from-credential\n");
    ::setenv("CREDENTIALS_DIRECTORY", dir.path().c_str(), 1);
    EXPECT_EQ(password(), "from-credential");
    ::unsetenv("CREDENTIALS_DIRECTORY");
    ::unsetenv(kPasswordVariable);

    const std::pair<PublishSettings, const char*> refused[] = {
        {{"mqtt://logger@broker/fleet", (dir / "missing").string(), "", "", ""}, "cannot be read"},
        {{"mqtt://broker/fleet", (dir / "password").string(), "", "", ""}, "needs a user name"},
        {{"mqtt://broker/fleet", "", (dir / "ca.pem").string(), "", ""}, "only with TLS"},
        {{"mqtts://broker/fleet", "", (dir / "missing.pem").string(), "", ""}, "missing.pem"},
        {{"mqtts://broker/fleet", "", "", (dir / "ca.pem").string(), ""}, "needs its key file"},
    };
    for (const auto& [given, why] : refused) {
        SCOPED_TRACE(why);
        EXPECT_FALSE(ResolveBrokerOptions(given, &error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(BrokerOptions, WarnsOfAPasswordAtRisk) {
    test::TempDir dir;
    const std::string file = (dir / "password").string();
    test::WriteFileBytes(file, "pw\n");
    const struct {
        const char* url;
        std::filesystem::perms perms;
        std::vector<std::string> warned; // a distinctive part of each warning
    } cases[] = {
        {"mqtt://u@localhost/p", std::filesystem::perms::owner_read, {}},
        {"mqtt://u@127.0.0.1/p", std::filesystem::perms::owner_read, {}},
        {"mqtt://u@[::1]/p", std::filesystem::perms::owner_read | std::filesystem::perms::group_read, {}},
        {"mqtts://u@broker.example.org/p", std::filesystem::perms::owner_read, {}},
        {"mqtt://u@broker.example.org/p", std::filesystem::perms::owner_read, {"in clear text"}},
        {"mqtts://u@broker/p", std::filesystem::perms::others_read, {"readable by every user"}},
        {"mqtt://u@10.0.0.2/p",
         std::filesystem::perms::others_read,
         {"readable by every user", "clear text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::filesystem::permissions(file, c.perms | std::filesystem::perms::owner_read);
        std::string error;
        const std::optional<BrokerOptions> options = ResolveBrokerOptions({c.url, file, "", "", ""}, &error);
        ASSERT_TRUE(options) << error;
        ASSERT_EQ(options->warnings.size(), c.warned.size());
        for (size_t i = 0; i < c.warned.size(); ++i) {
            EXPECT_NE(options->warnings[i].find(c.warned[i]), std::string::npos) << options->warnings[i];
        }
    }
}

TEST(BrokerOptions, SettingsSectionRoundTrip) {
    test::TempDir dir;
    const auto file = dir / "Terrix.ini";
    test::WriteFileBytes(file, "[MeasCircDlg]\r\ndwMeasTime=20\r\n");
    const PublishSettings settings{"mqtts://u@b/p", "/etc/terrix/pw", "/etc/terrix/ca.pem", "c.pem", "k.pem"};
    ASSERT_TRUE(WritePublishSettings(file, settings));
    EXPECT_EQ(ReadPublishSettings(file), settings);
    EXPECT_NE(test::ReadFileBytes(file).find("dwMeasTime=20"), std::string::npos); // other sections kept
}

} // namespace
} // namespace terrix
