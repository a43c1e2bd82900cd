// Fleet logging against a real Mosquitto broker of the test's own: terrix-cli measures terrix-sim's bus over
// a pseudo-terminal and publishes, a subscriber with a kept session (or `terrix-cli collect`) takes the
// records.

#include "sim_cli.h"

#include "core/inventory/bus_info_file.h"
#include "core/inventory/bus_list.h"
#include "core/inventory/module_file.h"
#include "core/publish/record_payload.h"
#include "support/logged_process.h"
#include "support/test_broker.h"

#include <csignal>
#include <thread>

namespace terrix::test {
namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

class PublishTest : public SimCliTest {
protected:
    void SetUp() override {
        SaveBus(kSavedBus);
        StartSim();
    }
    // The whole records of a module's binary file, one string each.
    std::vector<std::string> FileRecords(int serial) const {
        const std::string records = WholeRecords(serial);
        std::vector<std::string> split;
        for (size_t at = 0; at + kRecordSizes.at(serial) <= records.size(); at += kRecordSizes.at(serial)) {
            split.push_back(records.substr(at, kRecordSizes.at(serial)));
        }
        return split;
    }
    // How many records the binary files hold while the logger writes on: a module's ASCII line (or file)
    // follows its record a moment later, so the two are not compared here.
    size_t RecordsBeingWritten() const {
        size_t count = 0;
        for (const auto& [serial, size] : kRecordSizes) {
            count += RecordCount(serial);
        }
        return count;
    }
    size_t StoredRecords() const {
        size_t count = 0;
        for (const auto& [serial, size] : kRecordSizes) {
            count += FileRecords(serial).size();
        }
        return count;
    }
    // Every stored record arrived, bit for bit, and each module's records arrived first in index order
    // (repeats after a reconnection are allowed). Returns how often each (serial, index) came.
    std::map<std::pair<int, uint32_t>, int> ExpectAllArrived(const Messages& messages) const {
        std::map<std::pair<int, uint32_t>, int> seen;
        std::map<int, std::vector<std::string>> firstArrivals;
        for (const auto& [topic, payload] : messages) {
            std::string error;
            const std::optional<ReceivedRecord> record = ParseRecordPayload(payload, &error);
            if (!record) {
                ADD_FAILURE() << topic << ": " << error << ": " << payload;
                continue;
            }
            EXPECT_EQ(topic, "fleet/" + std::to_string(record->serial) + "/record");
            if (seen[{record->serial, record->index}]++ == 0) {
                std::vector<std::string>& arrivals = firstArrivals[record->serial];
                EXPECT_EQ(record->index, arrivals.size()) << record->serial << ": out of order";
                arrivals.emplace_back(record->packed.begin(), record->packed.end());
            }
        }
        for (const auto& [serial, size] : kRecordSizes) {
            const std::vector<std::string> stored = FileRecords(serial);
            EXPECT_FALSE(stored.empty()) << serial;
            EXPECT_EQ(firstArrivals[serial], stored) << serial;
        }
        return seen;
    }
    // `measure --loop` in the background; its values (--json) and messages go to a log.
    std::unique_ptr<LoggedProcess> MeasureLoop(const std::string& url) {
        std::vector<std::string> args =
            Args({"--json", "measure", "--loop", "--rate", "0", "--publish", url});
        args.erase(std::find(args.begin(), args.end(), "--quiet"));
        return std::make_unique<LoggedProcess>(TERRIX_CLI_PATH, args, data / "measure.log");
    }
    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Waits until a collecting folder holds every module's files as the logger's, byte for byte.
    bool WaitCollected(const std::filesystem::path& folder, int timeoutMs) const {
        const auto same = [&] {
            for (const auto& [serial, size] : kRecordSizes) {
                for (const char* extension : {".BinMeasData", ".ASC"}) {
                    const std::string name = std::to_string(serial) + extension;
                    if (ReadFileBytes(folder / name) != ReadFileBytes(data / name)) {
                        return false;
                    }
                }
            }
            return true;
        };
        return WaitUntil(same, timeoutMs);
    }
    // `terrix-cli collect` of the broker's `prefix` into `folder`, in the background once it has subscribed.
    std::unique_ptr<LoggedProcess> Collect(const std::filesystem::path& folder, const TestBroker& broker,
                                           const std::string& log, const std::string& prefix = "fleet",
                                           const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = {"--data-dir", folder.string(), "collect", "--subscribe",
                                         broker.Url(prefix)};
        args.insert(args.end(), more.begin(), more.end());
        auto collect = std::make_unique<LoggedProcess>(TERRIX_CLI_PATH, args, data / log);
        EXPECT_TRUE(collect->WaitForLog("collecting " + prefix + "/+/record", 10'000)) << collect->Log();
        return collect;
    }
};

TEST_F(PublishTest, EachStoredRecordArrivesWithItsPayloadAndTheStatusSaysOffline) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start()) << broker.Log();
    TestSubscriber subscriber(broker, "payload", "fleet/+/record");
    const RunResult run = Cli({"measure", "--publish", broker.Url()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("wait"), std::string::npos) << run.err;

    const Messages messages = subscriber.Receive(kRecordSizes.size(), 15'000);
    ExpectAllArrived(messages);
    const auto xv = std::find_if(messages.begin(), messages.end(),
                                 [](const auto& m) { return m.first == "fleet/40218/record"; });
    ASSERT_NE(xv, messages.end());
    const nlohmann::json json = Json(xv->second);
    EXPECT_EQ(
        nlohmann::json::array({json["station"], json["module"], json["index"], json["file"] == json["time"]}),
        nlohmann::json::array({3, "PX-TAVIK2XV", 0, true}))
        << "station, module, index, whether it is the first record of a new file";

    // The retained status, read by Mosquitto's own client.
    const RunResult status =
        RunProgram(FindProgram("mosquitto_sub"), {"-h", "127.0.0.1", "-p", std::to_string(broker.Port()),
                                                  "-t", "fleet/status", "-C", "1", "-W", "5"});
    EXPECT_EQ(status.out, "offline\n") << status.err;
}

// The broker down when the loop starts, then stopped again in the middle of it: the records stored meanwhile
// arrive once it is back, each module's in order.
TEST_F(PublishTest, BrokerDownAtStartAndRestartedMidLoopLosesNothing) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start());
    TestSubscriber subscriber(broker, "backlog", "fleet/+/record"); // kept across the broker's restarts
    broker.Stop();

    auto measure = MeasureLoop(broker.Url());
    ASSERT_TRUE(measure->WaitForLog(
        "publishing waits: 127.0.0.1:" + std::to_string(broker.Port()) + ": connection refused", 20'000))
        << measure->Log();
    ASSERT_TRUE(measure->WaitForLog("\"serial\":20513", 30'000)) << measure->Log(); // a round stored
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(measure->WaitForLog("publishing resumed", 20'000)) << measure->Log();
    broker.Stop();
    ASSERT_TRUE(measure->WaitForLog("publishing waits", 20'000, 2)) << measure->Log();
    Sleep(2500); // records stored meanwhile
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(measure->WaitForLog("publishing resumed", 20'000, 2)) << measure->Log();
    Sleep(1000);
    measure->Signal(SIGINT);
    EXPECT_EQ(measure->WaitExit(30'000), 130) << measure->Log(); // as without publishing
    ExpectAllArrived(subscriber.Receive(StoredRecords(), 15'000));
}

// Killed with SIGKILL, the logger sends on its next start what the broker had not acknowledged, and nothing
// that the cursor says was acknowledged.
TEST_F(PublishTest, KilledLoggerGoesOnFromItsCursor) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start());
    TestSubscriber subscriber(broker, "kill", "fleet/+/record");
    {
        auto measure = MeasureLoop(broker.Url());
        ASSERT_TRUE(measure->WaitForLog("\"serial\":40218", 30'000)) << measure->Log();
        Sleep(2000);
        ASSERT_TRUE(measure->Signal(SIGKILL));
        ASSERT_EQ(measure->WaitExit(10'000), 128 + SIGKILL);
    }
    std::map<int, uint32_t> acknowledged;
    for (const auto& [serial, size] : kRecordSizes) {
        const std::string cursor = ReadFileBytes(data / (std::to_string(serial) + ".Published"));
        const size_t at = cursor.find("Acknowledged=");
        ASSERT_NE(at, std::string::npos) << serial << ": no cursor";
        acknowledged[serial] = static_cast<uint32_t>(std::stoul(cursor.substr(at + 13)));
        EXPECT_GT(acknowledged[serial], 0u) << serial;
    }
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));
    const auto seen = ExpectAllArrived(subscriber.Receive(StoredRecords(), 15'000));
    for (const auto& [serial, count] : acknowledged) {
        for (uint32_t index = 0; index < count; ++index) {
            EXPECT_EQ(seen.at({serial, index}), 1) << serial << " record " << index << " sent again";
        }
    }
}

// A broker that refuses the logger (TLS with another authority, a wrong password): measuring goes on and
// the records wait; the next run with the right authority or password sends them.
TEST_F(PublishTest, RefusedTlsOrLoginWaitsAndTheRightOneSendsTheBacklog) {
    TempDir other;
    ASSERT_TRUE(TestBroker::MakeCertificates(other.path(), "Another authority"));
    WriteFileBytes(data / "wrong", "wrong\n");
    WriteFileBytes(data / "right", "right\n");
    for (const bool tls : {true, false}) {
        SCOPED_TRACE(tls ? "TLS" : "login");
        TestBroker broker(tls ? BrokerSetup{.user = "", .password = "", .tls = true}
                              : BrokerSetup{.user = "logger", .password = "right", .tls = false});
        ASSERT_TRUE(broker.Start()) << broker.Log();
        TestSubscriber subscriber(broker, tls ? "tls" : "login", "fleet/+/record");
        const std::string option = tls ? "--ca-file" : "--password-file";
        const RunResult refused = Cli({"measure", "--publish", broker.Url(), option,
                                       (tls ? other / "ca.pem" : data / "wrong").string()});
        EXPECT_EQ(refused.exitCode, 0) << refused.err;
        EXPECT_NE(refused.err.find(tls ? "TLS" : "not authorised"), std::string::npos) << refused.err;
        // The login's destination is new: the first run's records wait for it too.
        EXPECT_NE(refused.err.find((tls ? "4" : "12") + std::string(" record(s) wait to be published")),
                  std::string::npos)
            << refused.err;

        ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url(), option,
                           (tls ? broker.CaFile() : data / "right").string()}));
        ExpectAllArrived(subscriber.Receive(StoredRecords(), 15'000));
    }
}

TEST_F(PublishTest, MalformedAddressesEndWithStatusOne) {
    // Which addresses are refused is the address parser's; here only that each command refuses them.
    ExpectFailure({"measure", "--publish", "mqtt://logger:secret@broker/fleet"}, 1,
                  "a password does not belong");
    ExpectFailure({"collect", "--subscribe", "mqtt://broker/fleet/.."}, 1, "cannot name a folder");
    // The same from the settings file's [Publish] section, which --no-publish overrides.
    WriteFileBytes(data / "Terrix.ini", kSavedBus + "[Publish]\r\nURL=mqtt://broker/a/#\r\n");
    ExpectFailure({"measure"}, 1, "topic prefix");
    EXPECT_TRUE(FileNames().count("31042.BinMeasData") == 0); // refused before measuring
    EXPECT_TRUE(CliOk({"measure", "--no-publish"}));
}

// Three kinds of module (two two-value modules, the XV module) and the multiplexer, collected into another
// folder byte for byte, across a restart of the broker.
TEST_F(PublishTest, CollectRebuildsTheModulesFilesByteForByte) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start());
    TempDir central;
    auto collect = Collect(central.path(), broker, "collect.log", "fleet", {"--client-id", "central"});
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));
    broker.Stop();
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));

    const std::filesystem::path fleet = central / "fleet";
    EXPECT_TRUE(WaitCollected(fleet, 10'000)) << collect->Log();
    EXPECT_EQ(FileRecords(40218).size(), 2u);
    collect->Signal(SIGINT);
    EXPECT_EQ(collect->WaitExit(10'000), 0) << collect->Log();

    // The desktop program's side: the collecting folder's stored bus lists every module at its station (the
    // measurement files are the logger's, byte for byte, as checked above).
    CBusList listed;
    LoadBusInfo(IniDocument::Load(fleet / "Terrix.ini"), kBusInfoSection, listed,
                [&](uint16_t serial, ModuleRecord& record) {
                    return ReadModuleFileFrom(fleet / (std::to_string(serial) + ".ini"), record);
                });
    ASSERT_EQ(listed.Count(), kRecordSizes.size());
    const std::map<int, int> stations = {{31042, 1}, {31057, 2}, {40218, 3}, {20513, 252}};
    for (const auto& [serial, size] : kRecordSizes) {
        const ModuleRecord* record = listed.FindBySerial(static_cast<uint16_t>(serial));
        ASSERT_NE(record, nullptr) << serial;
        EXPECT_EQ(record->iaStation, stations.at(serial));
    }
    EXPECT_EQ(listed.FindBySerial(40218)->ModuleName(), "PX-TAVIK2XV");
}

// The broker keeps 20 messages for the absent collector and drops the rest; once logger and collector run
// again, the collector gets them back from the logger's files.
TEST_F(PublishTest, RecordsTheBrokerDroppedComeBackFromTheLogger) {
    TestBroker broker({.user = "", .password = "", .tls = false, .maxQueued = 20});
    ASSERT_TRUE(broker.Start());
    TempDir central;
    Collect(central.path(), broker, "collect1.log")->Signal(SIGINT); // subscribed, then away
    auto measure = MeasureLoop(broker.Url());
    WaitUntil([&] { return RecordsBeingWritten() >= 50; }, 120'000);
    measure->Signal(SIGINT);
    EXPECT_EQ(measure->WaitExit(30'000), 130) << measure->Log();
    ASSERT_GE(StoredRecords(), 50u);
    auto collect = Collect(central.path(), broker, "collect2.log");
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));
    EXPECT_TRUE(WaitCollected(central / "fleet", 30'000)) << collect->Log();
}

// Two collectors on one host with their default client ids and one data folder: each gets exactly the
// records of its prefix, in the prefix's folder. The logger keeps a cursor per prefix, so the second prefix
// also gets the records that the first had alone.
TEST_F(PublishTest, TwoCollectorsOfTwoPrefixesEachGetTheirOwn) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start());
    TempDir central;
    auto a = Collect(central.path(), broker, "a.log", "fleet/a");
    auto b = Collect(central.path(), broker, "b.log", "fleet/b");
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url("fleet/a")}));
    EXPECT_TRUE(WaitCollected(central / "fleet" / "a", 30'000)) << a->Log();
    std::map<int, std::string> firstRound;
    for (const auto& [serial, size] : kRecordSizes) {
        firstRound[serial] = ReadFileBytes(data / (std::to_string(serial) + ".BinMeasData"));
    }
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url("fleet/b")}));
    EXPECT_TRUE(WaitCollected(central / "fleet" / "b", 30'000)) << b->Log();
    Sleep(500);
    for (const auto& [serial, bytes] : firstRound) {
        EXPECT_EQ(ReadFileBytes(central / "fleet" / "a" / (std::to_string(serial) + ".BinMeasData")), bytes)
            << serial << ": fleet/a got records of fleet/b";
    }
    for (LoggedProcess* collect : {a.get(), b.get()}) {
        EXPECT_EQ(collect->Log().find("collecting waits"), std::string::npos)
            << collect->Log(); // no session taken
    }
}

// A 20 MB message is refused without building anything from it: the records after it are collected and the
// collector stays small. (Which messages are refused, such as a "file" that is not a time, is the payload
// reader's and the collecting sink's.)
TEST_F(PublishTest, AHugeMessageStopsNothing) {
    TestBroker broker;
    ASSERT_TRUE(broker.Start());
    TempDir central;
    auto collect = Collect(central.path(), broker, "collect.log");
    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));
    ASSERT_TRUE(WaitCollected(central / "fleet", 30'000)) << collect->Log();
    const auto rss = [&] {
        const std::string status = ReadFileBytes("/proc/" + std::to_string(collect->Pid()) + "/status");
        const size_t at = status.find("VmRSS:");
        return at == std::string::npos ? 0ul : std::stoul(status.substr(at + 6)) * 1024;
    };
    const size_t before = rss();

    std::string huge = "[";
    for (int i = 0; i < 10'000'000; ++i) {
        huge += "0,";
    }
    WriteFileBytes(data / "huge", huge + "0]");
    ASSERT_EQ(RunProgram(FindProgram("mosquitto_pub"),
                         {"-h", "127.0.0.1", "-p", std::to_string(broker.Port()), "-q", "1", "-t",
                          "fleet/31042/record", "-f", (data / "huge").string()})
                  .exitCode,
              0);
    ASSERT_TRUE(collect->WaitForLog("bytes, far more than a record has", 30'000)) << collect->Log();

    ASSERT_TRUE(CliOk({"measure", "--publish", broker.Url()}));
    EXPECT_TRUE(WaitCollected(central / "fleet", 30'000)) << collect->Log();
    // One copy of the message is read by the MQTT library; nothing is built from it.
    EXPECT_LT(rss(), before + (64u << 20));
}

} // namespace
} // namespace terrix::test
