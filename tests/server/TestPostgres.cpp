/*
 * Reads the cluster's URL from the file an environment variable names, creates a randomly named
 * database there and returns that URL pointing at the new database. Each failure returns nothing
 * and leaves its reason in `why`.
 */
#include "server/TestPostgres.h"

#include "server/PlayerSecret.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>

std::string TestPostgres::UrlFile() {
    const char* file = std::getenv("HUEROLL_TEST_POSTGRES");
    return file ? file : "";
}

std::optional<std::string> TestPostgres::FreshDatabase(std::string& why) {
    std::ifstream in(UrlFile());
    std::string url;
    if (!in || !std::getline(in, url) || url.empty()) {
        why = "no PostgreSQL cluster: run through ctest, which starts one";
        return std::nullopt;
    }
    if (url == "missing") {
        why = "PostgreSQL 15 is not installed (apt-get install postgresql): skipped";
        return std::nullopt;
    }
    // A failed connection needs no check of its own: the query on it cannot report
    // PGRES_COMMAND_OK.
    PGconn* conn = PQconnectdb(url.c_str());
    // The name is ours and random hex: no quoting is needed.
    const std::string name = "t" + PlayerSecret::NewId();
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish.
    why = made ? "" : std::string("cannot create a database: ") + PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!made) {
        return std::nullopt;
    }
    // Only the part after the last slash changes: ".../postgres" becomes ".../t" and the new id.
    return url.substr(0, url.rfind('/') + 1) + name;
}
