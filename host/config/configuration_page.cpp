/*
 * Gives every page its share of the dialog: the shared context, a binding over the dialog's
 * settings values, and a colour chooser. The chooser records the chosen colour in the dialog's
 * settings and in the context's chosenColour.
 */
#include "config/configuration_page.h"

#include "config/configuration_services.h"
#include "config/controls/colour_swatch.h"
#include "config/split_colour.h"

ConfigurationPage::ConfigurationPage(PageContext& context)
    : context_(context), binding_(context.values) {}

void ConfigurationPage::chooseColour(ColourSwatch* swatch, settings::Section section,
                                     const char* red, const char* green, const char* blue) {
    // The chooser opens at the colour last chosen on any page, because chosenColour is shared
    // through the context.
    const auto colour = context_.services.chooseColour(context_.dialog, context_.chosenColour);
    // A cancelled chooser leaves the swatch and the settings unchanged.
    if (!colour) return;
    context_.chosenColour = *colour;
    swatch->setFillColour(*colour);
    splitColour(*colour, binding_.text(section, red), binding_.text(section, green),
                binding_.text(section, blue));
}
