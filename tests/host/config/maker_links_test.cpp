/*
 * Checks the fixed links: the mail link's subject carries the whole dotted version, and the
 * forums, themes and news pages sit at fixed paths under the site's root.
 */
#include "config/maker_links.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MakerLinks, TheMailLinkNamesTheWholeVersionInItsSubject) {
    const std::string address = links::kMailAddress;
    EXPECT_EQ(links::mailLink({1, 2, 5}), "mailto:" + address + "?subject=Kaleidon v1.2.5");
    // A two-digit patch number is written as is, as in 1.0.12.
    EXPECT_EQ(links::mailLink({1, 0, 12}), "mailto:" + address + "?subject=Kaleidon v1.0.12");
}

TEST(MakerLinks, ThePagesLieOnTheWebSitesHostAtTheirFixedPaths) {
    const std::string site = links::kWebSite;
    EXPECT_EQ(site.rfind("http://", 0), 0u);
    EXPECT_EQ(site.find('/', 7), std::string::npos) << "the web site is the host's root page";
    EXPECT_EQ(links::kForums, site + "/forums");
    EXPECT_EQ(links::kThemes, site + "/Kaleidon/themes/index.php");
    EXPECT_EQ(links::kNews, site + "/kaleidon/news.htm");
}

} // namespace
