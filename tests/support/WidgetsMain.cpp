// Entry point of the window tests: one QApplication for the run, made once the tests start.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "ui/Application.h"

namespace {

class QtEnvironment final : public ::testing::Environment {
public:
    QtEnvironment(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}
    void SetUp() override {
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        quorvel::setUpApplication(*m_app);
    }
    void TearDown() override { m_app.reset(); }

private:
    int& m_argc;
    char** m_argv;
    std::unique_ptr<QApplication> m_app;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static int qtArgc = 1;
    ::testing::AddGlobalTestEnvironment(new QtEnvironment(qtArgc, argv));
    return RUN_ALL_TESTS();
}
