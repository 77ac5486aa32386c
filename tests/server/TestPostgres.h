#pragma once
// The PostgreSQL cluster CTest starts for these tests (tests/server/postgres.sh): its URL is in
// the file HUEROLL_TEST_POSTGRES names.
#include <optional>
#include <string>

class TestPostgres {
public:
    // The URL of a new, empty database on the cluster; nothing, with `why` set, when there
    // is no cluster (PostgreSQL not installed, or the test run outside CTest).
    static std::optional<std::string> FreshDatabase(std::string& why);
    // The cluster's URL file, for tests that stop and start it.
    static std::string UrlFile();
};
