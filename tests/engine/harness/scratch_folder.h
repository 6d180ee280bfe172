#pragma once

#include <gtest/gtest.h>

#include <string>

// A new empty folder under the system's temporary folder, its name starting with the
// prefix, removed with its contents when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "ember-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A test that works in a scratch folder of its own, made current for the test (the file
// commands take names relative to it).
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void writeFile(const std::string& name, const std::string& bytes);
    static std::string readFile(const std::string& name);

    ScratchFolder folder_;

private:
    std::string previous_;
};
