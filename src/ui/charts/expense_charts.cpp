/*
 * Returns the plugin's chart factory; the function-local static loads it only on the first call
 * and caches the result, null included.
 */
#include "ui/charts/expense_charts.h"

#include "core/utils/plugin_module.h"

namespace ExpenseCharts {

ExpenseChartFactory* factory() {
    static ExpenseChartFactory* const loaded =
        PluginModule::load<ExpenseChartFactory>(QStringLiteral("kavrel_charts"));
    return loaded;
}

} // namespace ExpenseCharts
