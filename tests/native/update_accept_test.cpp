#include <gtest/gtest.h>

#include "app/update_accept.h"
#include "base/base64.h"
#include "net/sha256.h"
#include "relabel/update_signer.h"
#include "tests/native/labelled_pe.h"

namespace {

struct Key {
    std::string privatePem, publicBase64;
};

Key NewKey() {
    Key key;
    if (!MakeUpdateKey(key.privatePem, key.publicBase64)) key = {};
    return key;
}

class UpdateAcceptTest : public testing::Test {
protected:
    void SetUp() override {
        m_running = {"Doln2", "doln", "3000", "3.0.0.1"};
        m_file = Program({});
        ASSERT_FALSE(m_file.empty());
    }

    // The reference build's next version, with the given slots changed.
    static std::vector<unsigned char> Program(std::vector<std::pair<std::string, std::string>> slots) {
        slots.insert(slots.begin(), {"ClientVersion", "3.0.0.2"});
        return LabelledTestPe(slots);
    }

    // The description of `file` signed with `signer`, as the release tool writes it.
    UpdateInfo Describe(const std::vector<unsigned char>& file, const Key& signer, const std::string& version = "3.0.0.2") {
        std::vector<unsigned char> signature;
        EXPECT_TRUE(SignUpdate(signer.privatePem, file.data(), file.size(), signature));
        return {version, "tag3002", "http://127.0.0.1/u.exe", std::to_string(file.size()),
                Sha256Hex(file.data(), file.size()), Base64Encode(signature)};
    }

    UpdateVerdict Check(const UpdateInfo& info, const std::vector<unsigned char>& file, const std::string& key) {
        return CheckUpdateFile(info, key, m_running, file, m_verifier);
    }

    COpenSslVerifier m_verifier;
    BuildIdentity m_running;
    std::vector<unsigned char> m_file;
    static inline const Key m_key = NewKey();
    static inline const Key m_otherKey = NewKey();
};

}  // namespace

TEST_F(UpdateAcceptTest, KeyIsTheSlotsText) {
    EXPECT_EQ(m_key.publicBase64.size(), 124u) << "a P-256 SubjectPublicKeyInfo is 91 bytes";
    EXPECT_TRUE(m_key.privatePem.starts_with("-----BEGIN PRIVATE KEY-----"));
    std::string again;
    ASSERT_TRUE(PublicKeyOf(m_key.privatePem, again));
    EXPECT_EQ(again, m_key.publicBase64);
    EXPECT_NE(m_otherKey.publicBase64, m_key.publicBase64);
}

TEST_F(UpdateAcceptTest, EachCheckGivesItsVerdict) {
    const UpdateInfo good = Describe(m_file, m_key);
    auto with = [&](auto edit) {
        UpdateInfo info = good;
        edit(info);
        return info;
    };
    std::vector<unsigned char> tampered = m_file;
    tampered[0x10] ^= 1;
    const std::vector<unsigned char> shortFile(m_file.begin(), m_file.end() - 1);
    std::vector<unsigned char> notPe(m_file.size(), 'x');
    const std::vector<unsigned char> olderFile = Program({{"ClientVersion", "3.0.0.1"}});
    const std::vector<unsigned char> otherChannel = Program({{"Cid", "3001"}});
    const std::vector<unsigned char> otherGame = Program({{"GameCode", "xyzz"}});
    const std::vector<unsigned char> otherName = Program({{"ShortName", "Doln3"}});
    const std::vector<unsigned char> nextButOne = Program({{"ClientVersion", "3.0.0.3"}});

    const struct {
        const char* what;
        UpdateInfo info;
        const std::vector<unsigned char>* file;
        std::string key;
        UpdateVerdict verdict;
    } cases[] = {
        {"good", good, &m_file, m_key.publicBase64, UpdateVerdict::Accepted},
        {"no key in the build", good, &m_file, "", UpdateVerdict::NoKey},
        {"key not base64", good, &m_file, "not a key", UpdateVerdict::NoKey},
        {"short body", good, &shortFile, m_key.publicBase64, UpdateVerdict::SizeMismatch},
        {"size not a number", with([](UpdateInfo& i) { i.size = "12x"; }), &m_file, m_key.publicBase64,
         UpdateVerdict::SizeMismatch},
        {"tampered byte", good, &tampered, m_key.publicBase64, UpdateVerdict::DigestMismatch},
        {"signed by another key", Describe(m_file, m_otherKey), &m_file, m_key.publicBase64,
         UpdateVerdict::BadSignature},
        {"the other key in the build", good, &m_file, m_otherKey.publicBase64, UpdateVerdict::BadSignature},
        {"signature of another file", with([&](UpdateInfo& i) { i.signature = Describe(tampered, m_key).signature; }),
         &m_file, m_key.publicBase64, UpdateVerdict::BadSignature},
        {"signature not base64", with([](UpdateInfo& i) { i.signature = "!!!!"; }), &m_file, m_key.publicBase64,
         UpdateVerdict::BadSignature},
        {"key of no curve", good, &m_file, Base64Encode(std::vector<unsigned char>(91, 0x30)),
         UpdateVerdict::BadSignature},
        {"signed junk", Describe(notPe, m_key), &notPe, m_key.publicBase64, UpdateVerdict::NotAProgram},
        {"another channel", Describe(otherChannel, m_key), &otherChannel, m_key.publicBase64, UpdateVerdict::OtherBuild},
        {"another game", Describe(otherGame, m_key), &otherGame, m_key.publicBase64, UpdateVerdict::OtherBuild},
        {"another short name", Describe(otherName, m_key), &otherName, m_key.publicBase64, UpdateVerdict::OtherBuild},
        {"description names another version", Describe(nextButOne, m_key), &nextButOne, m_key.publicBase64,
         UpdateVerdict::VersionMismatch},
        {"older version", Describe(olderFile, m_key, "3.0.0.1"), &olderFile, m_key.publicBase64,
         UpdateVerdict::NotNewer},
    };
    for (const auto& c : cases) EXPECT_EQ(Check(c.info, *c.file, c.key), c.verdict) << c.what;
}

TEST_F(UpdateAcceptTest, EveryFlippedBitOfTheSignatureIsRefused) {
    const UpdateInfo good = Describe(m_file, m_key);
    std::vector<unsigned char> der;
    ASSERT_TRUE(Base64Decode(good.signature, der));
    for (size_t bit = 0; bit < der.size() * 8; ++bit) {
        std::vector<unsigned char> flipped = der;
        flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        UpdateInfo info = good;
        info.signature = Base64Encode(flipped);
        ASSERT_EQ(Check(info, m_file, m_key.publicBase64), UpdateVerdict::BadSignature) << "bit " << bit;
    }
}

TEST_F(UpdateAcceptTest, ReadsTheIdentityOutOfAProgram) {
    bool ok = false;
    const BuildIdentity identity = ReadBuildIdentity(m_file, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(identity.shortName, "Doln2");
    EXPECT_EQ(identity.gameCode, "doln");
    EXPECT_EQ(identity.cid, "3000");
    EXPECT_EQ(identity.clientVersion, "3.0.0.2");
    ReadBuildIdentity(std::vector<unsigned char>(m_file.begin(), m_file.end() - 1), ok);
    EXPECT_FALSE(ok) << "a cut block";
}
