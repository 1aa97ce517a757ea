#pragma once

// Kept for the callers that name it; the analytics work lives in EventTracking.
class AnalyticsController {};
